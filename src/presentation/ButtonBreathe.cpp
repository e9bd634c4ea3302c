/*
 * Repeats a scale tween without a pause. Waking records the resting scale, and each enable
 * restores it before the loop starts, because a disable can stop a breath half way.
 */
#include "src/presentation/ButtonBreathe.h"

#include "engine/core/GameObject.h"
#include "src/presentation/AnimationHelper.h"

namespace lanes {

void ButtonBreathe::awake() {
    startScale = transform().localScale();
}

void ButtonBreathe::onEnable() {
    transform().setLocalScale(startScale);
    startCoroutine(breathe());
}

engine::Routine ButtonBreathe::breathe() {
    // Depth keeps its scale: (2, 2, 1) swells to (2.1, 2.1, 1).
    const engine::Vec3 swollen{startScale.x * BREATHE_SCALE, startScale.y * BREATHE_SCALE, startScale.z};
    while (true) {
        engine::Routine breath = AnimationHelper::AnimateLocalScale(
            BREATHE_SECONDS, engine::Ref<engine::Transform>(&transform()), startScale, swollen, breatheCurve);
        co_await breath;
    }
}

} // namespace lanes
