#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
} // namespace engine

namespace lanes {

// A panel over the game on a canvas group of its own (the house advert, the rating prompt): hidden
// when it wakes, then shown and hidden at once, laid out in the frame it appears.
class OverlayPanel : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;

    bool isShowing() const;

    void awake() override;

protected:
    void showPanel(bool shown);
};

} // namespace lanes
