/*
 * Keeps three flags, for pointer inside, pointer down and selected, which the event handlers set
 * and clear. Together with interactability they give one selection state, and applyTransition
 * turns that state into the target graphic's tint. The handlers do not tint anything themselves:
 * the colour follows in lateUpdate, or at once when the control is disabled.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cassert>

namespace engine {

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

void Selectable::select() {
    if (EventSystem* system = EventSystem::current.get()) {
        system->setSelectedGameObject(&gameObject());
    }
}

// The order of the tests is the priority: a selected control that is held down reads as Pressed,
// and one that cannot be used reads as Disabled whatever its flags say.
SelectionState Selectable::currentSelectionState() const {
    if (!isInteractable()) {
        return SelectionState::Disabled;
    }
    if (pointerDown) {
        return SelectionState::Pressed;
    }
    if (hasSelection) {
        return SelectionState::Selected;
    }
    return pointerInside ? SelectionState::Highlighted : SelectionState::Normal;
}

RectTransform& Selectable::rectTransform() const {
    auto* rectTransform = transform().asRectTransform();
    assert(rectTransform && "a control needs a RectTransform");
    return *rectTransform;
}

void Selectable::awake() {
    if (!targetGraphic) {
        targetGraphic = Ref<Graphic>(getComponent<Graphic>());
    }
}

void Selectable::lateUpdate() {
    applyTransition();
}

void Selectable::onDisable() {
    // Cleared so that a control enabled again does not come back looking pressed, hovered or
    // selected.
    pointerInside = pointerDown = hasSelection = false;
    applyTransition();
}

void Selectable::applyTransition() {
    Graphic* graphic = targetGraphic.get();
    // With Transition::None the graphic keeps whatever tint it had.
    if (graphic == nullptr || transition != Transition::ColorTint) {
        return;
    }
    Color tint = colors.normalColor;
    switch (currentSelectionState()) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        tint = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        tint = colors.pressedColor;
        break;
    case SelectionState::Selected:
        tint = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        tint = colors.disabledColor;
        break;
    }
    float m = colors.colorMultiplier;
    // The multiplier scales alpha as well: at 0.5, the default disabled alpha of 0.5 becomes 0.25.
    graphic->tint = {tint.r * m, tint.g * m, tint.b * m, tint.a * m};
}

void Selectable::onPointerDown(PointerEventData&) {
    if (!isInteractable()) {
        return;
    }
    pointerDown = true;
    select();
}

// Needs no interactable check: a control that became unusable during the press must still forget
// it.
void Selectable::onPointerUp(PointerEventData&) {
    pointerDown = false;
}
void Selectable::onPointerEnter(PointerEventData&) {
    pointerInside = true;
}
void Selectable::onPointerExit(PointerEventData&) {
    pointerInside = false;
}
void Selectable::onSelect(BaseEventData&) {
    hasSelection = true;
}
void Selectable::onDeselect(BaseEventData&) {
    hasSelection = false;
}

} // namespace engine
