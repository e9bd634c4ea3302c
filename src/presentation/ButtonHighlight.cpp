/*
 * Waits, slides the shine to the mirrored position, jumps it back and repeats. Enabling first
 * restores the position recorded on waking, since a disable can stop a sweep part way.
 */
#include "src/presentation/ButtonHighlight.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "src/presentation/AnimationHelper.h"

namespace lanes {

void ButtonHighlight::awake() {
    if (highlight) {
        startPosition = highlight->transform().localPosition();
    }
}

void ButtonHighlight::onEnable() {
    if (!highlight) {
        return;
    }
    highlight->transform().setLocalPosition(startPosition);
    startCoroutine(sweep());
}

engine::Routine ButtonHighlight::sweep() {
    // The mirror is the parent's origin: a start at x = -120 ends at x = 120.
    const engine::Vec3 mirrored{-startPosition.x, startPosition.y, startPosition.z};
    while (highlight) {
        co_await engine::waitForSeconds(PAUSE_SECONDS);
        // The image can be destroyed during the wait, so it is tested again before its transform
        // is used.
        if (!highlight) {
            break;
        }
        engine::Ref<engine::Transform> shine(&highlight->transform());
        engine::Routine sweep = AnimationHelper::AnimateLocalPosition(
            SWEEP_SECONDS, shine, startPosition, mirrored, engine::AnimationCurve::easeInOut());
        co_await sweep;
        if (shine) {
            shine->setLocalPosition(startPosition);
        }
    }
}

} // namespace lanes
