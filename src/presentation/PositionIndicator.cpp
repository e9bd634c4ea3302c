/*
 * Places a marker along a track by turning clamped progress into a horizontal offset.
 */
#include "src/presentation/PositionIndicator.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace lanes {

void PositionIndicator::awake() {
    if (!rectTransform) {
        // On an object without a rectangle the cast gives null, and setPosition() then only
        // records the progress.
        rectTransform =
            engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&transform()));
    }
}

void PositionIndicator::initialize(engine::Ref<engine::RectTransform> parent, engine::Color color) {
    parentRectTransform = std::move(parent);
    if (innerImage) {
        innerImage->color = color;
    }
}

void PositionIndicator::setPosition(float pct) {
    currentProgress = std::clamp(pct, 0.0f, 1.0f);
    if (!rectTransform || !parentRectTransform) {
        return;
    }
    // Read at each call, so a resized track is followed; progress 0.25 on a width of 400 gives
    // 100.
    const float trackWidth = parentRectTransform->rect().width;
    rectTransform->setAnchoredPosition({trackWidth * currentProgress, 0});
}

} // namespace lanes
