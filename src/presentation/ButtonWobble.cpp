/*
 * Alternates a pause with one swing of the angles. Enabling restores the angles recorded on
 * waking, because a disable can stop a swing part way.
 */
#include "src/presentation/ButtonWobble.h"

#include "engine/core/GameObject.h"
#include "src/presentation/AnimationHelper.h"

namespace lanes {

void ButtonWobble::awake() {
    startAngles = transform().localEulerAngles();
}

void ButtonWobble::onEnable() {
    transform().setLocalEulerAngles(startAngles);
    startCoroutine(wobble());
}

engine::Routine ButtonWobble::wobble() {
    while (true) {
        co_await engine::waitForSeconds(PAUSE_SECONDS);
        // A curve value of 1 tilts z by the full 5 degrees, 0.5 by 2.5.
        engine::Routine swing = AnimationHelper::AnimateLocalEulerAngles(
            WOBBLE_SECONDS, engine::Ref<engine::Transform>(&transform()), startAngles,
            startAngles + engine::Vec3(0, 0, WOBBLE_DEGREES), buttonWaveCurve);
        co_await swing;
    }
}

} // namespace lanes
