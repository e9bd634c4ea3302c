/*
 * Turns each frame's touches, then a hovering mouse, then the pointers that have gone, into calls
 * on handler components. A pointer keeps its PointerEventData in `pointers` between frames; move
 * refreshes its position and topmost hit, and press, processDrag, release and handleEnterExit
 * compare these with what the pointer held before. Within a touch, move has to run first because
 * the other steps read its result, and the entry may be erased only after release and the exit
 * events. Selection is kept apart from the pointers, though a press may clear it.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <set>

namespace engine {

Ref<EventSystem> EventSystem::current;

namespace {

GameObject* targetOf(const RaycastResult& result) {
    return result.gameObject.get();
}

// The nearest object that is `a` or one of its ancestors and also `b` or one of b's ancestors.
GameObject* commonRoot(GameObject* a, GameObject* b) {
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    // Climbing from `a` makes the first match the deepest shared object. Objects in separate trees
    // have none, and the result is nullptr.
    for (Transform* t = &a->transform(); t != nullptr; t = t->parent()) {
        if (b->transform().isChildOf(*t)) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

// The point of the parent's space in the space of `node`.
Vec3 intoLocalSpace(const Transform& node, const Vec3& parentPoint) {
    // Undoes the node's own placement in reverse: position, then rotation, then scale. With
    // position (10, 0, 0), no rotation and scale 2, the parent's point (14, 0, 0) becomes (2, 0,
    // 0).
    Vec3 unrotated = glm::inverse(node.localRotation()) * (parentPoint - node.localPosition());
    // A zero scale leaves an infinite or undefined point, which no rectangle contains: an object
    // shrunk to nothing catches no touch.
    return unrotated / node.localScale();
}

// Walks the canvas in drawing order with the pointer carried into each object's space, and
// whether the canvas groups so far let raycasts hit, and collects the graphics hit.
void collectHits(const Transform& node, const Vec3& localPoint, bool groupsBlock,
                 std::vector<Graphic*>& hits) {
    const GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) {
        return;
    }
    // The transform comes first and is neither; casts are most of the cost of a raycast. Like
    // the drawing, a raycast knows one graphic per object.
    const auto& components = object.components();
    Graphic* graphic = nullptr;
    for (std::size_t i = 1; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (auto* asGraphic = graphic ? nullptr : component->as<Graphic>()) {
            graphic = asGraphic;
        } else if (const auto* group = component->as<CanvasGroup>(); group && group->enabled()) {
            // A group that ignores its parents replaces the inherited answer instead of narrowing
            // it, so its graphics can be hit even under a panel that lets touches pass.
            groupsBlock =
                group->ignoreParentGroups ? group->blocksRaycasts : groupsBlock && group->blocksRaycasts;
        }
    }
    // Tested only after the whole component loop, so that a group listed after the graphic on the
    // same object still counts.
    if (graphic && groupsBlock && graphic->enabled() && graphic->raycastTarget &&
        graphic->hitTest(Vec2(localPoint))) {
        hits.push_back(graphic);
    }
    // Children are visited even when this object was missed, since they may reach outside its
    // rectangle. Adding them after their parent keeps `hits` in drawing order, which raycastAll
    // reverses.
    for (const Transform* child : node.children()) {
        collectHits(*child, intoLocalSpace(*child, localPoint), groupsBlock, hits);
    }
}

} // namespace

void EventSystem::onEnable() {
    current = Ref<EventSystem>(this);
}

void EventSystem::onDisable() {
    // Comes before `current` is given up, so handlers receiving the last up, end-drag and exit
    // events can still find this system there.
    clearPointers();
    // Another system enabled later may have taken over `current`; it must keep it.
    if (current.get() == this) {
        current.reset();
    }
}

PointerEventData& EventSystem::pointer(int pointerId) {
    // The map keeps references to its entries valid while others are added, so callers may hold
    // the result until that entry is erased.
    auto [found, added] = pointers.try_emplace(pointerId);
    if (added) {
        found->second.pointerId = pointerId;
    }
    return found->second;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto found = pointers.find(pointerId);
    return found == pointers.end() ? nullptr : &found->second;
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
    // Raycast now rather than read this frame's routing, which may not have run yet when a
    // component asks from its own update.
    for (const Touch& touch : Input::touches()) {
        if (touch.fingerId == pointerId) {
            return !raycastAll(touch.position).empty();
        }
    }
    // Reached only when no touch has this id; the mouse position then stands in for pointer 0.
    return pointerId == 0 && Input::mousePresent() && !raycastAll(Input::mousePosition()).empty();
}

std::vector<RaycastResult> EventSystem::raycastAll(Vec2 screenPoint) {
    std::vector<RaycastResult> results;
    for (Canvas* canvas : Canvas::rootCanvasesTopmostFirst()) {
        if (canvas->isWorldSpace()) {
            continue;
        }
        // A canvas drawn through a camera covers only its pixelRect, so points outside it must not
        // reach its graphics.
        if (canvas->isDrawnThroughCamera() && !canvas->pixelRect().contains(screenPoint)) {
            continue;
        }
        std::vector<Graphic*> hits;
        Vec2 canvasPoint = canvas->screenToCanvasPoint(screenPoint);
        collectHits(canvas->transform(), Vec3(canvasPoint.x, canvasPoint.y, 0), true, hits);
        // Later in drawing order is on top.
        for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
            results.push_back(RaycastResult{Ref<GameObject>((*it)->gameObject()), Ref<Graphic>(*it),
                                            Ref<Canvas>(canvas), screenPoint});
        }
    }
    return results;
}

void EventSystem::update() {
    Canvas::forceUpdateCanvases();
    std::set<int> seen;
    bool mouse = Input::mousePresent();
    // A copy: handlers may change the scene, but not this frame's touches.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& touch : touches) {
        seen.insert(touch.fingerId);
        // With a mouse present, finger 0 is treated as the mouse, whose pointer outlives the
        // release.
        processTouch(touch, mouse && touch.fingerId == 0);
    }
    // Without a touch for pointer 0 the mouse is only hovering. Marking 0 as seen keeps the loop
    // below from dropping its state.
    if (mouse && !seen.contains(0)) {
        processHover(Input::mousePosition());
        seen.insert(0);
    }
    // Pointers whose touch vanished without ending (input was reset) let go of everything.
    for (auto it = pointers.begin(); it != pointers.end();) {
        if (seen.contains(it->first)) {
            ++it;
            continue;
        }
        if (it->second.pressed) {
            // With no target and `canceled` set, the pressed object gets its pointer up and a
            // running drag its end, but no click follows.
            release(it->second, nullptr, true);
        }
        handleEnterExit(it->second, nullptr);
        it = pointers.erase(it);
    }
}

void EventSystem::move(PointerEventData& data, Vec2 position) {
    // Must be taken before the position is overwritten, or the delta would always be zero.
    data.delta = position - data.position;
    data.position = position;
    std::vector<RaycastResult> hits = raycastAll(position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::processTouch(const Touch& touch, bool mouse) {
    PointerEventData& data = pointer(touch.fingerId);
    move(data, touch.position);
    GameObject* target = targetOf(data.pointerCurrentRaycast);
    if (touch.phase == TouchPhase::Began) {
        // The stored position is where this pointer was earlier, or a fresh entry's default, so
        // the difference move found is no real movement.
        data.delta = {0, 0};
        press(data, target);
    }
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        // processDrag is skipped on this path: movement in the final frame updates `data`, but
        // sends no drag event before the end-drag.
        release(data, target, touch.phase == TouchPhase::Canceled);
        // A finger leaves the screen and everything it was over; the mouse stays where it is.
        handleEnterExit(data, mouse ? target : nullptr);
        if (!mouse) {
            // `data` refers to the erased entry, so nothing may use it after this.
            pointers.erase(touch.fingerId);
        }
        return;
    }
    handleEnterExit(data, target);
    processDrag(data);
}

void EventSystem::processHover(Vec2 position) {
    PointerEventData& data = pointer(0);
    move(data, position);
    handleEnterExit(data, targetOf(data.pointerCurrentRaycast));
}

void EventSystem::press(PointerEventData& data, GameObject* target) {
    data.pressed = true;
    data.eligibleForClick = true;
    data.dragging = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Runs before pointer down, so that a control selecting itself in its onPointerDown is not
    // deselected again by the same press.
    deselectIfSelectionChanged(target);
    handleEnterExit(data, target);

    GameObject* pressed = ExecuteEvents::executeHierarchy<IPointerDownHandler>(
        target, [&](IPointerDownHandler& h) { h.onPointerDown(data); });
    // An object that handles only clicks is still recorded as pressed; otherwise release would
    // have nothing to match and could never click it.
    if (pressed == nullptr) {
        pressed = ExecuteEvents::getEventHandler<IPointerClickHandler>(target);
    }
    data.pointerPress = Ref<GameObject>(pressed);
    data.rawPointerPress = Ref<GameObject>(target);
    // May differ from the pressed object: for a button inside a dragging panel, the button takes
    // the press and the panel is remembered for the drag.
    data.pointerDrag = Ref<GameObject>(ExecuteEvents::getEventHandler<IDragHandler>(target));
}

void EventSystem::release(PointerEventData& data, GameObject* target, bool canceled) {
    GameObject* pressed = data.pointerPress.get();
    // Goes to the object that took the press, wherever the pointer is now.
    ExecuteEvents::execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.onPointerUp(data); });
    GameObject* clickHandler = ExecuteEvents::getEventHandler<IPointerClickHandler>(target);
    // Both ends are compared by handler, not by the graphic hit: pressing a button's label and
    // releasing over its icon both lead to the button, so it is clicked.
    if (!canceled && pressed != nullptr && pressed == clickHandler && data.eligibleForClick) {
        ExecuteEvents::execute<IPointerClickHandler>(
            pressed, [&](IPointerClickHandler& h) { h.onPointerClick(data); });
    }
    if (data.dragging) {
        ExecuteEvents::execute<IEndDragHandler>(data.pointerDrag.get(),
                                                [&](IEndDragHandler& h) { h.onEndDrag(data); });
    }
    // Cleared only after the handlers have run, so they can still read what was pressed and
    // dragged.
    data.pressed = false;
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.reset();
    data.rawPointerPress.reset();
    data.pointerDrag.reset();
}

void EventSystem::processDrag(PointerEventData& data) {
    GameObject* dragged = data.pointerDrag.get();
    if (!data.pressed || dragged == nullptr) {
        return;
    }
    // Measured from the press position, not per frame. With a threshold of 10, three moves of 4
    // pixels in one direction start the drag on the third, at 12.
    if (!data.dragging && glm::distance(data.pressPosition, data.position) >= pixelDragThreshold) {
        ExecuteEvents::execute<IBeginDragHandler>(dragged,
                                                  [&](IBeginDragHandler& h) { h.onBeginDrag(data); });
        data.dragging = true;
    }
    // A drag in progress sends nothing while the pointer rests.
    if (!data.dragging || data.delta == Vec2(0, 0)) {
        return;
    }
    // Dragging something else than what took the press cancels the press: no click follows.
    if (GameObject* pressed = data.pointerPress.get(); pressed != nullptr && pressed != dragged) {
        ExecuteEvents::execute<IPointerUpHandler>(pressed,
                                                  [&](IPointerUpHandler& h) { h.onPointerUp(data); });
        data.eligibleForClick = false;
        // Emptying this also keeps release from sending the same object a second pointer up.
        data.pointerPress.reset();
        data.rawPointerPress.reset();
    }
    ExecuteEvents::execute<IDragHandler>(dragged, [&](IDragHandler& h) { h.onDrag(data); });
}

void EventSystem::handleEnterExit(PointerEventData& data, GameObject* newEnter) {
    GameObject* oldEnter = data.pointerEnter.get();
    // With no new object, or no known old one, there is no path to compare, so everything still
    // listed as hovered is told to leave first. The loop uses a copy, which changes to
    // data.hovered cannot disturb.
    if (newEnter == nullptr || oldEnter == nullptr) {
        const std::vector<Ref<GameObject>> hovered = data.hovered;
        for (const Ref<GameObject>& object : hovered) {
            ExecuteEvents::execute<IPointerExitHandler>(
                object.get(), [&](IPointerExitHandler& h) { h.onPointerExit(data); });
        }
        data.hovered.clear();
        if (newEnter == nullptr) {
            data.pointerEnter.reset();
            return;
        }
    }
    if (oldEnter == newEnter) {
        return;
    }
    // Only the branches below the shared ancestor change. Moving from one button to its sibling in
    // a panel exits the first and enters the second, while the panel hears nothing. Without a
    // shared ancestor both loops climb to the top.
    GameObject* root = commonRoot(oldEnter, newEnter);
    for (Transform* t = oldEnter ? &oldEnter->transform() : nullptr; t != nullptr; t = t->parent()) {
        GameObject* object = &t->gameObject();
        if (object == root) {
            break;
        }
        ExecuteEvents::execute<IPointerExitHandler>(object,
                                                    [&](IPointerExitHandler& h) { h.onPointerExit(data); });
        std::erase_if(data.hovered, [&](const Ref<GameObject>& ref) { return !ref || ref.get() == object; });
    }
    // Set before the enter handlers run, so they see the new object in `data`. When the pointer
    // moves from a child to its parent, the loop below stops at once, as the parent was already
    // entered.
    data.pointerEnter = Ref<GameObject>(newEnter);
    for (Transform* t = &newEnter->transform(); t != nullptr; t = t->parent()) {
        GameObject* object = &t->gameObject();
        if (object == root) {
            break;
        }
        ExecuteEvents::execute<IPointerEnterHandler>(
            object, [&](IPointerEnterHandler& h) { h.onPointerEnter(data); });
        data.hovered.push_back(Ref<GameObject>(object));
    }
}

void EventSystem::deselectIfSelectionChanged(GameObject* target) {
    GameObject* selectable = ExecuteEvents::getEventHandler<ISelectHandler>(target);
    // Pressing a child of the selected object finds that object as its handler and keeps the
    // selection. Pressing empty space finds nullptr, which clears it.
    if (selectable != selected.get()) {
        setSelectedGameObject(nullptr);
    }
}

void EventSystem::setSelectedGameObject(GameObject* object) {
    if (selecting) {
        Log::warning("EventSystem: a selection was requested while the selection was changing; ignored");
        return;
    }
    if (object == selected.get()) {
        return;
    }
    selecting = true;
    BaseEventData eventData;
    // Deselect handlers still see the old object as current and select handlers see the new one,
    // because `selected` changes between the two calls.
    ExecuteEvents::execute<IDeselectHandler>(selected.get(),
                                             [&](IDeselectHandler& h) { h.onDeselect(eventData); });
    selected = Ref<GameObject>(object);
    ExecuteEvents::execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.onSelect(eventData); });
    selecting = false;
}

void EventSystem::clearPointers() {
    for (auto& [id, data] : pointers) {
        if (data.pressed) {
            // Release comes before the exit events, the same order as for a touch that ends.
            release(data, nullptr, true);
        }
        handleEnterExit(data, nullptr);
    }
    pointers.clear();
}

} // namespace engine
