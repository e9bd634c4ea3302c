#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {
class CanvasGroup;
class TextMesh;
} // namespace engine

namespace lanes {

// Fades the floating 3D text on its object (a racer's name) out while the main camera comes close
// to it, so that a camera gliding over a racer's head never fills the picture with the name:
// hidden within HIDDEN_WITHIN of the text as it is drawn (facing the camera), whole beyond
// SHOWN_BEYOND, in between faded by the distance. It writes the alpha of a canvas group on its
// object (added when there is none).
class NameLabelFade : public engine::Component {
public:
    static constexpr float HIDDEN_WITHIN = 1.5f;
    static constexpr float SHOWN_BEYOND = 2.5f;

    // How opaque the text is drawn with the camera `distance` away from it: 0 within
    // HIDDEN_WITHIN, 1 beyond SHOWN_BEYOND, smoothly between.
    static float alphaAt(float distance);
    // The distance from the camera (at `eye`, with `right` and `up` as its axes) to the rectangle
    // that `text` covers as drawn facing that camera.
    static float distanceFrom(engine::Vec3 eye, engine::Vec3 right, engine::Vec3 up,
                              const engine::TextMesh& text);
    // The text's width and height in world units (its object's scale included).
    static engine::Vec2 sizeOf(const engine::TextMesh& text);

    void awake() override;
    // After the frame's camera moves.
    void lateUpdate() override;

private:
    engine::Ref<engine::TextMesh> label;
    engine::Ref<engine::CanvasGroup> group;
};

} // namespace lanes
