#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas inside its object's rectangle: the base of images, raw images and
// texts. Only graphics catch touches, and only while `raycastTarget` is set. An object carries at
// most one graphic.
class Graphic : public Component {
public:
    bool isPassive() const override { return true; }

    Color color = Color::white();
    bool raycastTarget = true;
    // Multiplies `color`; buttons write their state colours here so the scene's colour stays.
    Color tint = Color::white();

    // The object's RectTransform (a graphic on an object without one is a bug and asserts).
    RectTransform& rectTransform() const;
    // The nearest canvas on this object or above it, or nullptr.
    Canvas* canvas() const;
    // The colour as drawn: color × tint, with the alpha of the canvas groups above.
    Color drawnColor() const;
    // True when `localPoint` (in this object's space) lies on the graphic.
    virtual bool hitTest(Vec2 localPoint) const;
};

} // namespace engine
