/*
 * Fills the bar from two templates and keeps references to what it creates, so that
 * clearIndicators() can remove it all. Both creating methods add to what is there, so a new layout
 * needs a clear first.
 */
#include "src/presentation/ProgressBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/presentation/PositionIndicator.h"

namespace lanes {

void ProgressBar::initialize(int numOfCheckpoints) {
    if (numOfCheckpoints <= 0 || !checkpointContainer || !checkpointTemplate) {
        return;
    }
    // One more gap than marks keeps them off both ends: a width of 300 with 2 marks gives a
    // spacing of 100 and marks at 100 and 200.
    const float spacing = checkpointContainer->rect().width / static_cast<float>(numOfCheckpoints + 1);
    for (int i = 1; i <= numOfCheckpoints; ++i) {
        engine::RectTransform& mark = checkpointTemplate.instantiate(checkpointContainer.get());
        mark.setAnchoredPosition({spacing * static_cast<float>(i), 0});
        checkpoints.emplace_back(mark);
    }
}

engine::Ref<PositionIndicator> ProgressBar::addPositionIndicator(engine::Color color, bool isUser) {
    if (!positionIndicatorContainer || !positionIndicatorTemplate) {
        // Callers get an empty reference here and must test for it.
        return {};
    }
    PositionIndicator& indicator = positionIndicatorTemplate.instantiate(positionIndicatorContainer.get());
    indicator.initialize(positionIndicatorContainer, color);
    if (!isUser) {
        engine::Transform& marker = indicator.transform();
        // Relative to the template's own scale, not an absolute size.
        marker.setLocalScale(marker.localScale() * OPPONENT_INDICATOR_SCALE);
        // Drawn first, so the player's marker stays on top.
        marker.setAsFirstSibling();
    }
    positionIndicators.emplace_back(indicator);
    return indicator;
}

void ProgressBar::clearIndicators() {
    for (const engine::Ref<PositionIndicator>& indicator : positionIndicators) {
        // An object may already be gone by now, for instance with its container.
        if (indicator) {
            engine::Destroy(&indicator->gameObject());
        }
    }
    for (const engine::Ref<engine::RectTransform>& mark : checkpoints) {
        if (mark) {
            engine::Destroy(&mark->gameObject());
        }
    }
    positionIndicators.clear();
    checkpoints.clear();
}

} // namespace lanes
