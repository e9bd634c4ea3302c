/*
 * Gives drawing and raycasting a graphic's rectangle, canvas, final colour and hit test.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <cassert>

namespace engine {

RectTransform& Graphic::rectTransform() const {
    auto* rectTransform = transform().asRectTransform();
    assert(rectTransform && "a graphic needs a RectTransform");
    return *rectTransform;
}

Canvas* Graphic::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

Color Graphic::drawnColor() const {
    // Group alpha is gathered anew on each call and scales only the opacity: color.a 1, tint.a 0.5
    // and a group at 0.5 give 0.25.
    float groupAlpha = CanvasGroup::alphaFor(gameObject());
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

bool Graphic::hitTest(Vec2 localPoint) const {
    return rectTransform().rect().contains(localPoint);
}

} // namespace engine
