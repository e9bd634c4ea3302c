// One headless engine frame of a busy scene: 5,000 objects, each with a trivial per-frame component,
// and 1,000 position tweens that keep running for the whole measurement. The goal is at most 1 ms
// per EngineLoop::tick on one core; the median over every measured tick is reported as median_us.
// The same scene without tweens runs beside it, so that the tweens' own share shows.

#include "engine/core/Component.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "src/presentation/AnimationHelper.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fmt/format.h>
#include <vector>

namespace {

constexpr int OBJECT_COUNT = 5000;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
// Long enough that no tween ends while the benchmark runs.
constexpr float TWEEN_SECONDS = 1.0e6f;

// The least a per-frame behaviour can do while still touching its object.
class Drifter : public engine::Component {
public:
    void update() override { travelled += engine::Time::deltaTime(); }
    float travelled = 0;
};

void buildScene(int tweenCount) {
    std::vector<Drifter*> drifters;
    drifters.reserve(OBJECT_COUNT);
    for (int i = 0; i < OBJECT_COUNT; ++i) {
        drifters.push_back(&engine::GameObject::create(fmt::format("Object{}", i)).addComponent<Drifter>());
    }
    for (int i = 0; i < tweenCount; ++i) {
        Drifter& drifter = *drifters[i];
        const engine::Vec3 from(float(i), 0, 0);
        drifter.startCoroutine(lanes::AnimationHelper::AnimateLocalPosition(
            TWEEN_SECONDS, drifter.transform(), from, from + engine::Vec3(0, 10, 0)));
    }
}

void BM_EngineFrame(benchmark::State& state) {
    const int tweenCount = static_cast<int>(state.range(0));
    engine::SceneManager::reset();
    engine::Time::reset();
    engine::SceneManager::registerScene(0, "Bench", [tweenCount](engine::Scene&) { buildScene(tweenCount); });
    engine::SceneManager::loadSceneImmediately(0);
    engine::EngineLoop::tick(FRAME_SECONDS); // first frame: every component starts

    std::vector<double> tickMicros;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        engine::EngineLoop::tick(FRAME_SECONDS);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        tickMicros.push_back(seconds * 1e6);
    }
    std::sort(tickMicros.begin(), tickMicros.end());
    state.counters["median_us"] = tickMicros[tickMicros.size() / 2];
    state.counters["objects"] = OBJECT_COUNT;
    state.counters["tweens"] = tweenCount;
    engine::SceneManager::reset();
}

} // namespace

BENCHMARK(BM_EngineFrame)
    ->ArgName("tweens")
    ->Arg(1000)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
