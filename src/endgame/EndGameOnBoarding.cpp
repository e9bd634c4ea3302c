/*
 * Shows the steering hint and takes it away again on its own. show wakes the object and starts
 * showRoutine, which waits, fades the panel in, starts the hand as a second coroutine and later
 * fades the panel out.
 */
#include "src/endgame/EndGameOnBoarding.h"

#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/CanvasGroup.h"
#include "src/presentation/AnimationHelper.h"
#include "src/presentation/UiController.h"

namespace lanes {

namespace {

void fade(const engine::Ref<engine::CanvasGroup>& panel, bool show) {
    // Without a UiController the panel jumps straight to its end state instead of fading.
    if (UiController::instance) {
        UiController::instance->showCanvas(panel, show, true);
    } else if (panel) {
        panel->alpha = show ? 1.0f : 0.0f;
        panel->gameObject().setActive(show);
    }
}

} // namespace

void EndGameOnBoarding::show() {
    gameObject().setActive(true);
    if (canvasGroup) {
        // Out of sight until the fade-in, but awake so that the wait can run.
        canvasGroup->alpha = 0;
    }
    // A repeated call starts afresh; otherwise an earlier showRoutine could hide the panel too
    // soon, and two sweeps would move the same hand.
    stopAllCoroutines();
    startCoroutine(showRoutine());
}

engine::Routine EndGameOnBoarding::showRoutine() {
    co_await engine::waitForSeconds(SHOW_DELAY);
    fade(canvasGroup, true);
    startCoroutine(handRoutine());
    co_await engine::waitForSeconds(SHOW_SECONDS);
    fade(canvasGroup, false);
}

engine::Routine EndGameOnBoarding::handRoutine() {
    if (!hand || !leftPoint || !rightPoint) {
        co_return;
    }
    const engine::Vec3 right = rightPoint->localPosition();
    const engine::Vec3 left = leftPoint->localPosition();
    hand->setLocalPosition(right);
    // The sweep has no end of its own and runs until its coroutine is stopped.
    while (true) {
        engine::Routine toLeft = AnimationHelper::AnimateLocalPosition(HAND_SWEEP_SECONDS, hand, right, left,
                                                                       engine::AnimationCurve::easeInOut());
        co_await toLeft;
        engine::Routine toRight = AnimationHelper::AnimateLocalPosition(HAND_SWEEP_SECONDS, hand, left, right,
                                                                        engine::AnimationCurve::easeInOut());
        co_await toRight;
    }
}

} // namespace lanes
