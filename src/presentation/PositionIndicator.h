#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Image;
class RectTransform;
} // namespace engine

namespace lanes {

// A racer's marker on the in-race progress bar, tinted with the racer's colour and placed along the
// bar's track by the racer's progress.
class PositionIndicator : public engine::Component {
public:
    // The marker's own rectangle (taken from its object when not set).
    engine::Ref<engine::RectTransform> rectTransform;
    // Tinted with the racer's colour.
    engine::Ref<engine::Image> innerImage;
    // The progress bar's track that the marker moves along.
    engine::Ref<engine::RectTransform> parentRectTransform;
    // Progress shown, 0 to 1 (read-only to others).
    float currentProgress = 0;

    // Remembers the bar's track and tints the marker with `color`.
    void initialize(engine::Ref<engine::RectTransform> parent, engine::Color color);
    // Shows progress `pct`, clamped to 0..1: the marker stands that fraction along the track.
    void setPosition(float pct);

    void awake() override;
};

} // namespace lanes
