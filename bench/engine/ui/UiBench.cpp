// What the user interface costs per frame with a screenful of panels like the game's: 12 panels
// of 10 buttons, each with an image and a label (372 graphics, 4 levels deep), and what laying
// out the texts the race shows costs.

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace engine;

constexpr int PANELS = 12;
constexpr int BUTTONS_PER_PANEL = 10;

// Hooks are cleared before the input hook is added; otherwise each further build would leave one
// more hook running in every tick.
void buildScreen() {
    SceneManager::reset();
    EngineLoop::clearHooks();
    Time::reset();
    Input::reset();
    EngineLoop::addInputHook([] { Input::beginFrame(); });
    GameObject::create("EventSystem").addComponent<EventSystem>();
    RectTransform& root = RectTransform::create("Canvas", nullptr);
    root.gameObject().addComponent<Canvas>();
    root.gameObject().addComponent<CanvasScaler>();
    for (int p = 0; p < PANELS; ++p) {
        RectTransform& panel = RectTransform::create("Panel" + std::to_string(p), &root);
        panel.stretchToParent();
        panel.gameObject().addComponent<Image>();
        // All twelve panels stretch over the same area, and only the last, p = 11, keeps
        // blocksRaycasts on.
        panel.gameObject().addComponent<CanvasGroup>().blocksRaycasts = p == PANELS - 1;
        for (int b = 0; b < BUTTONS_PER_PANEL; ++b) {
            RectTransform& button = RectTransform::create("Button" + std::to_string(b), &panel);
            button.setSizeDelta({400, 120});
            // Ten rows from y = -800 to 640; at 120 high and 160 apart, they leave gaps of 40.
            button.setAnchoredPosition({0, -800.0f + 160.0f * static_cast<float>(b)});
            button.gameObject().addComponent<Image>();
            button.gameObject().addComponent<Button>();
            RectTransform& label = RectTransform::create("Label", &button);
            label.stretchToParent();
            label.gameObject().addComponent<Text>().text = "Continue";
        }
    }
    EngineLoop::tick(1.0f / 60);
}

// One frame with a finger sliding over the top panel: raycast, enter/exit and drag routing,
// plus the engine's own frame work.
void BM_FrameWithAFingerSlidingOverTheScreen(benchmark::State& state) {
    buildScreen();
    // The press gets a tick of its own before timing starts, so the finger is already down in
    // every measured frame. It is never lifted here; the next buildScreen resets the input.
    Input::queueStep({InputEvent::pointerDown(0, {270, 480})});
    EngineLoop::tick(1.0f / 60);
    float x = 100;
    for (auto _ : state) {
        // x climbs from 100 by 3 and passes 440 at 442, after which it jumps back to 100: a sweep
        // of 115 frames. The move is queued before the tick that is to handle it.
        x = x > 440 ? 100 : x + 3;
        Input::queueStep({InputEvent::pointerMove(0, {x, 480})});
        EngineLoop::tick(1.0f / 60);
    }
    SceneManager::reset();
}
BENCHMARK(BM_FrameWithAFingerSlidingOverTheScreen)->Unit(benchmark::kMicrosecond);

// No tick runs inside the loop, so this is the cost of the raycast alone against an unchanging
// screen.
void BM_RaycastAllAtOnePoint(benchmark::State& state) {
    buildScreen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(EventSystem::raycastAll({270, 480}));
    }
    SceneManager::reset();
}
BENCHMARK(BM_RaycastAllAtOnePoint)->Unit(benchmark::kMicrosecond);

// Needs no scene: the text is laid out from scratch in each iteration, colour tag included, in a
// rectangle centred on the origin. The argument switches bestFit off (0) or on (1), so the two
// results show what it adds.
void BM_LayoutOfAWrappedSentence(benchmark::State& state) {
    const Font& font = *Font::defaultFont();
    TextSettings settings;
    settings.fontSize = 60;
    settings.rectMin = {-400, -200};
    settings.rectSize = {800, 400};
    settings.alignment = TextAnchor::MiddleCenter;
    settings.bestFit = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextLayout::build(
            font, "Name a <color=#FFD700>fruit</color> that starts with the letter P", settings));
    }
}
BENCHMARK(BM_LayoutOfAWrappedSentence)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
