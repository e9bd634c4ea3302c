#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// What a raycast into the user interface hit: the topmost result comes first.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    Vec2 screenPosition{0, 0};
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// Data passed with every event the event system sends (selection events carry nothing else).
class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    // A handler may mark the event used; the event system does not look at it.
    bool used = false;
};

// One pointer (a finger, or the mouse) as the event system tracks it. Screen points are window
// pixels, origin bottom-left.
class PointerEventData : public BaseEventData {
public:
    int pointerId = 0;
    Vec2 position{0, 0};
    // Movement since the previous frame.
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    // The object the pointer is over, the one that took the press, the one that was hit by the
    // press, and the one being dragged.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Every object that has received an enter and no exit yet.
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    // The pointer is down (a finger on the screen, the mouse button held).
    bool pressed = false;
};

} // namespace engine
