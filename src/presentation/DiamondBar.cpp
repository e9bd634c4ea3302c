/*
 * Writes the diamond balance from the persistable state into a label and swells the pivot with a
 * scale tween. Each tween starts from the scale taken in onEnable, so a wobble restarted mid-swell
 * does not build on an already enlarged size.
 */
#include "src/presentation/DiamondBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/presentation/AnimationHelper.h"
#include "src/progression/PersistableStateController.h"

#include <string>

namespace lanes {

void DiamondBar::onEnable() {
    if (pivot) {
        startScale = pivot->localScale();
    }
    UpdateDiamondLabel();
}

void DiamondBar::UpdateDiamondLabel() {
    PersistableStateController* record = PersistableStateController::Instance();
    if (diamondLabel && record != nullptr) {
        diamondLabel->text = std::to_string(record->PersistableState().diamonds);
    }
}

void DiamondBar::Wobble() {
    stopCoroutine(wobbling);
    wobbling = {};
    // No tween is started on an inactive or disabled bar, but the number is still brought up to
    // date.
    if (!isActiveAndEnabled()) {
        UpdateDiamondLabel();
        return;
    }
    wobbling = startCoroutine(wobble());
}

engine::Routine DiamondBar::wobble() {
    UpdateDiamondLabel();
    if (!pivot) {
        co_return;
    }
    engine::Routine swell =
        AnimationHelper::AnimateLocalScale(WOBBLE_SECONDS, engine::Ref<engine::Transform>(pivot), startScale,
                                           startScale * WOBBLE_SCALE, wobbleCurve);
    co_await swell;
}

} // namespace lanes
