// What the in-race display and the letter circle cost per frame: the game's in-race canvas with
// five racer markers and a steady stream of found words flying into the letter count, a finger
// sliding over a twelve-letter circle (event routing, selection and the line that follows), and
// laying out and clearing such a circle at a wall.

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/storage/Paths.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "src/app/prefabs/GameUiPrefab.h"
#include "src/app/prefabs/LetterCirclePrefab.h"
#include "src/input/CircleLetter.h"
#include "src/input/InputLetterCircle.h"
#include "src/presentation/PositionIndicator.h"
#include "src/presentation/ProgressBar.h"
#include "src/presentation/UiController.h"
#include "src/progression/PersistableStateController.h"
#include "tests/support/ProcessState.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

using namespace lanes;

constexpr float FRAME = 1.0f / 60;
constexpr const char* LONG_WORD = "BLACKCURRANT";

void freshScene() {
    // Removed when the benchmark ends.
    static const lanes::testing::TempDir dataDir("lanes-bench");
    engine::Paths::setDataDir(dataDir.path());
    lanes::testing::ProcessState::reset();
    engine::EngineLoop::addInputHook([] { engine::Input::beginFrame(); });
    engine::SceneManager::registerScene(0, "Bench", [](engine::Scene&) {});
    engine::SceneManager::loadSceneImmediately(0);
    PersistableStateController::Create();
    engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
}

// One frame of the race's display: markers moving along the bar, a found word every second whose
// letters fly into the count.
void BM_InRaceDisplayFrame(benchmark::State& state) {
    freshScene();
    UiController& ui = GameUiPrefab::build(GameUiPrefab::defaultLooks()).uiController;
    engine::EngineLoop::tick(FRAME);
    ui.showCanvas(ui.gameCanvasGroup, true, false);
    ui.progressBar->initialize(4);
    std::vector<engine::Ref<PositionIndicator>> markers;
    for (int i = 0; i < 5; ++i) {
        markers.push_back(ui.progressBar->addPositionIndicator(engine::Color::white(), i == 2));
    }
    long frame = 0;
    for (auto _ : state) {
        if (frame % 60 == 0) {
            ui.addWordToLetterList("STANDARD-BEARER");
            ui.showPositiveFeedback();
        }
        for (std::size_t i = 0; i < markers.size(); ++i) {
            markers[i]->setPosition(static_cast<float>((frame + 40 * static_cast<long>(i)) % 600) / 600.0f);
        }
        engine::EngineLoop::tick(FRAME);
        ++frame;
    }
    state.counters["letters"] = ui.letterCount;
}
BENCHMARK(BM_InRaceDisplayFrame)->Unit(benchmark::kMicrosecond);

// One frame of a finger sliding over a twelve-letter circle, pressing again every 24 frames.
void BM_LetterCircleDragFrame(benchmark::State& state) {
    freshScene();
    InputLetterCircle& circle = LetterCirclePrefab::build();
    circle.setEnabled(true);
    circle.initialize(LONG_WORD);
    engine::EngineLoop::tick(FRAME);
    std::vector<engine::Vec2> discs;
    for (const auto& letter : circle.circleLetters) {
        discs.push_back(engine::UiAutomation::screenCenter(letter->circleImage->rectTransform()));
    }
    long frame = 0;
    std::size_t longestSelection = 0;
    for (auto _ : state) {
        const long step = frame % 24;
        longestSelection = std::max(longestSelection, circle.selectedLetters.size());
        const engine::Vec2 at = discs[static_cast<std::size_t>(step / 2) % discs.size()];
        if (step == 0) {
            engine::Input::queueStep({engine::InputEvent::pointerDown(0, at)});
        } else if (step == 23) {
            engine::Input::queueStep({engine::InputEvent::pointerUp(0, at)});
        } else {
            engine::Input::queueStep({engine::InputEvent::pointerMove(0, at + engine::Vec2(step % 2, 0))});
        }
        engine::EngineLoop::tick(FRAME);
        ++frame;
    }
    state.counters["selected"] = static_cast<double>(longestSelection);
}
BENCHMARK(BM_LetterCircleDragFrame)->Unit(benchmark::kMicrosecond);

// Laying out a twelve-letter circle at a wall and clearing it when the wall opens.
void BM_LetterCircleLayout(benchmark::State& state) {
    freshScene();
    InputLetterCircle& circle = LetterCirclePrefab::build();
    circle.setEnabled(true);
    for (auto _ : state) {
        circle.initialize(LONG_WORD);
        circle.hideAndClear();
        // The cleared discs are removed at the frame's end.
        engine::EngineLoop::tick(FRAME);
    }
}
BENCHMARK(BM_LetterCircleLayout)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
