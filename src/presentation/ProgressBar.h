#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"

#include <vector>

namespace engine {
class RectTransform;
} // namespace engine

namespace lanes {

class PositionIndicator;

// The in-race progress bar: one checkpoint mark per wall, dividing the bar into equal parts, and
// one moving marker per racer, the player's drawn on top.
class ProgressBar : public engine::Component {
public:
    // Scale of a computer racer's marker against the template's.
    static constexpr float OPPONENT_INDICATOR_SCALE = 0.8f;

    engine::Ref<engine::RectTransform> checkpointContainer;
    engine::Template<engine::RectTransform> checkpointTemplate;
    // The track the racers' markers move along.
    engine::Ref<engine::RectTransform> positionIndicatorContainer;
    engine::Template<PositionIndicator> positionIndicatorTemplate;
    std::vector<engine::Ref<engine::RectTransform>> checkpoints;
    std::vector<engine::Ref<PositionIndicator>> positionIndicators;

    // Creates `numOfCheckpoints` marks at equal distances along the container (none for 0 or fewer).
    void initialize(int numOfCheckpoints);
    // Creates a racer's marker in `color`; a computer racer's is smaller and drawn behind the rest.
    engine::Ref<PositionIndicator> addPositionIndicator(engine::Color color, bool isUser);
    // Destroys every mark and marker and empties both lists.
    void clearIndicators();
};

} // namespace lanes
