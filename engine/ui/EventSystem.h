#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <vector>

namespace engine {

class GameObject;
struct Touch;

// Routes touches and the mouse to the user interface, once per frame. Each pointer is raycast
// into the canvases (topmost canvas first, then the last-drawn graphic first; only graphics with
// `raycastTarget` under canvas groups that block raycasts count), and the object hit gets pointer
// down, up and click (a release over the object that took the press), enter and exit as the
// pointer moves over objects and their parents, and begin-drag, drag and end-drag once a pressed
// pointer has moved `pixelDragThreshold` pixels. A press outside the selected object clears the
// selection. Screen points are window pixels with the origin at the bottom-left corner. The scene
// builder creates it before the objects that read touches themselves, so that in every frame the
// interface's events come first.
class EventSystem : public Component {
public:
    // The event system of the scene (the last one enabled).
    static Ref<EventSystem> current;

    float pixelDragThreshold = 10;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    GameObject* currentSelectedGameObject() const { return selected.get(); }
    // Makes `object` (or nothing) the selected object, sending deselect to the old one and select
    // to the new one. Ignored with a warning when called from inside such a change.
    void setSelectedGameObject(GameObject* object);
    bool alreadySelecting() const { return selecting; }
    // True when the pointer (a finger id; 0 is the mouse or first finger) is on the screen this
    // frame over an object of the user interface.
    bool isPointerOverGameObject(int pointerId = 0) const;
    // The state of a pointer, or nullptr when it is not known.
    const PointerEventData* pointerData(int pointerId) const;

    // Everything under a screen point, topmost first.
    static std::vector<RaycastResult> raycastAll(Vec2 screenPoint);

private:
    PointerEventData& pointer(int pointerId);
    void processTouch(const Touch& touch, bool mouse);
    void processHover(Vec2 position);
    void move(PointerEventData& data, Vec2 position);
    void press(PointerEventData& data, GameObject* target);
    void release(PointerEventData& data, GameObject* target, bool canceled);
    void processDrag(PointerEventData& data);
    void handleEnterExit(PointerEventData& data, GameObject* newEnter);
    void deselectIfSelectionChanged(GameObject* target);
    void clearPointers();

    std::map<int, PointerEventData> pointers;
    Ref<GameObject> selected;
    bool selecting = false;
};

} // namespace engine
