/*
 * Turns an indicator while polling a caller's test, then reports and hides itself. Initialize and
 * onEnable both enter startSpinning, which runs turn and check side by side; check ends the
 * turning, and onDisable stops both.
 */
#include "src/services/Spinner.h"

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"

namespace lanes {

void Spinner::Initialize(std::function<bool()> initCheckIfShouldSpin, int initSecondsBetweenCheck,
                         std::function<void()> initOnStoppedSpinning) {
    checkIfShouldSpin = std::move(initCheckIfShouldSpin);
    secondsBetweenCheck = initSecondsBetweenCheck;
    // Calling an empty std::function throws, so a no-op stands in and check can call the action
    // untested.
    onStoppedSpinning = initOnStoppedSpinning ? std::move(initOnStoppedSpinning) : [] {};
    hasBeenInitialized = true;
    if (isActiveAndEnabled()) {
        startSpinning();
    }
}

void Spinner::onEnable() {
    if (hasBeenInitialized) {
        startSpinning();
    }
}

void Spinner::onDisable() {
    stopCoroutine(turning);
    stopCoroutine(checking);
    turning = {};
    checking = {};
}

void Spinner::startSpinning() {
    stopCoroutine(turning);
    stopCoroutine(checking);
    turning = startCoroutine(turn());
    // The first check runs at once and may hide the spinner in this very call.
    checking = startCoroutine(check());
}

engine::Routine Spinner::turn() {
    while (true) {
        // Read afresh each pass, so four quarter turns of 0.3 s add up to a full turn in 1.2 s.
        const engine::Vec3 angles = transform().localEulerAngles();
        engine::Routine quarterTurn =
            engine::Tween::localEulerAngles(TURN_SECONDS, engine::Ref<engine::Transform>(&transform()),
                                            angles, angles + engine::Vec3(0, 0, TURN_DEGREES));
        co_await quarterTurn;
    }
}

engine::Routine Spinner::check() {
    while (checkIfShouldSpin && checkIfShouldSpin()) {
        co_await engine::waitForSeconds(static_cast<float>(secondsBetweenCheck));
    }
    stopCoroutine(turning);
    turning = {};
    onStoppedSpinning();
    // Hiding comes last because it disables the component, and onDisable stops this very routine.
    gameObject().setActive(false);
}

} // namespace lanes
