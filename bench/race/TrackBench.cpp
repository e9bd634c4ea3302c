// Building and clearing a race track, as the game does behind the round banner: five lanes of four
// walls (255 tiles, 20 walls with their screens), the finish line, the pillars and the theme
// surface, from the game's own prefabs; then clearing it and ending the frame that destroys it.
// The goal: well under one 60 Hz frame (16.7 ms) for the whole build, so that preparing a race
// never shows as a hitch even on slower machines.

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "src/app/prefabs/TrackPrefabs.h"
#include "src/race/LevelBuilder.h"
#include "src/race/ThemeController.h"
#include "tests/support/ProcessState.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

struct TrackScene {
    TrackScene() {
        lanes::testing::ProcessState::reset();
        engine::SceneManager::registerScene(0, "Track", [](engine::Scene&) {});
        engine::SceneManager::loadSceneImmediately(0);
        engine::Random::initState(7);
        engine::GameObject& controllers = engine::GameObject::create("Level");
        theme = &controllers.addComponent<lanes::ThemeController>();
        builder = &controllers.addComponent<lanes::LevelBuilder>();
        engine::Transform& container = engine::GameObject::create("Level Container").transform();
        lanes::TrackPrefabs::setUp(*builder, container, lanes::TrackPrefabs::floor(nullptr));
        engine::EngineLoop::tick(1.0f / 60);
        for (int i = 0; i < 4; ++i) {
            categories.push_back(lanes::Category{-(i + 1), "Category " + std::to_string(i), "", "tag"});
        }
    }
    ~TrackScene() { lanes::testing::ProcessState::reset(); }

    void buildRace() {
        builder->clearLevel();
        for (int lane = 0; lane < 5; ++lane) {
            builder->buildPlatform(lane, engine::Color(0.9f, 0.6f, 0.1f), categories, 'B', words);
        }
        builder->setupTheme();
        builder->createSurroundings();
        builder->addFinishLine(5);
    }

    lanes::ThemeController* theme = nullptr;
    lanes::LevelBuilder* builder = nullptr;
    std::vector<lanes::Category> categories;
    std::vector<std::string> words = std::vector<std::string>(4, "BANANA");
};

void BM_BuildRaceTrack(benchmark::State& state) {
    TrackScene scene;
    scene.theme->setTheme(static_cast<lanes::LevelTheme>(state.range(0)));
    for (auto _ : state) {
        scene.buildRace();
        state.PauseTiming();
        scene.builder->clearLevel();
        engine::EngineLoop::tick(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildRaceTrack)->Arg(0)->Arg(2)->ArgName("theme")->Unit(benchmark::kMillisecond);

void BM_ClearRaceTrack(benchmark::State& state) {
    TrackScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.buildRace();
        state.ResumeTiming();
        scene.builder->clearLevel();
        engine::EngineLoop::tick(1.0f / 60);
    }
}
BENCHMARK(BM_ClearRaceTrack)->Unit(benchmark::kMillisecond);

} // namespace
