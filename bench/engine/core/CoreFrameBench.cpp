// The engine core alone, headless: one EngineLoop::tick of a scene of 5,000 objects, each with one
// trivial per-frame component, with and without 1,000 routines resumed every frame, and a frame
// that also destroys and makes 100 objects. The goal is well under 1 ms per tick on one core; the
// median over every measured tick is reported as median_us.

#include "engine/core/Component.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fmt/format.h>
#include <vector>

namespace {

constexpr int OBJECT_COUNT = 5000;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;

class Drifter : public engine::Component {
public:
    void update() override { travelled += engine::Time::deltaTime(); }
    float travelled = 0;
};

engine::Routine driftEveryFrame(engine::Transform* transform) {
    while (true) {
        transform->setLocalPosition(transform->localPosition() +
                                    engine::Vec3(0, engine::Time::deltaTime(), 0));
        co_await engine::nextFrame();
    }
}

void buildScene(int routineCount) {
    engine::SceneManager::reset();
    engine::Time::reset();
    std::vector<Drifter*> drifters;
    for (int i = 0; i < OBJECT_COUNT; ++i) {
        drifters.push_back(&engine::GameObject::create(fmt::format("Object{}", i)).addComponent<Drifter>());
    }
    for (int i = 0; i < routineCount; ++i) {
        drifters[i]->startCoroutine(driftEveryFrame(&drifters[i]->transform()));
    }
    engine::EngineLoop::tick(FRAME_SECONDS); // every component starts
}

// Destroys the oldest churned objects and makes as many new ones, every frame.
class Churner : public engine::Component {
public:
    void update() override {
        for (engine::GameObject* object : made) {
            engine::Destroy(object);
        }
        made.clear();
        for (int i = 0; i < 100; ++i) {
            engine::GameObject& object = engine::GameObject::create("Churned", &transform());
            object.addComponent<Drifter>();
            made.push_back(&object);
        }
    }
    std::vector<engine::GameObject*> made;
};

template <class Setup> void measureTicks(benchmark::State& state, Setup setup) {
    setup();
    std::vector<double> tickMicros;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        engine::EngineLoop::tick(FRAME_SECONDS);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(seconds);
        tickMicros.push_back(seconds * 1e6);
    }
    std::sort(tickMicros.begin(), tickMicros.end());
    state.counters["median_us"] = tickMicros[tickMicros.size() / 2];
    engine::SceneManager::reset();
}

void BM_FrameOfBehaviours(benchmark::State& state) {
    measureTicks(state, [] { buildScene(0); });
}

void BM_FrameOfBehavioursAndRoutines(benchmark::State& state) {
    measureTicks(state, [] { buildScene(1000); });
}

void BM_FrameThatDestroysAndMakesObjects(benchmark::State& state) {
    measureTicks(state, [] {
        buildScene(0);
        engine::GameObject::create("Churner").addComponent<Churner>();
    });
}

} // namespace

BENCHMARK(BM_FrameOfBehaviours)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FrameOfBehavioursAndRoutines)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FrameThatDestroysAndMakesObjects)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

BENCHMARK_MAIN();
