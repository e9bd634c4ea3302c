#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;
class RectTransform;

// The look of a control in each state; the state's colour (times the multiplier) tints the
// target graphic.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// How a control shows its state.
enum class Transition { None, ColorTint };

// The base of controls a person presses or focuses (buttons, input fields): it knows whether it
// can be used right now (its own flag and the canvas groups above it), follows the pointer and
// the selection, and tints its target graphic by state each frame.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic tinted by state; the object's own graphic when left unset.
    Ref<Graphic> targetGraphic;

    // Interactable itself and under canvas groups that are interactable, and active and enabled.
    bool isInteractable() const;
    // Makes this the event system's selected object.
    void select();
    SelectionState currentSelectionState() const;
    // The object's RectTransform (a control on an object without one is a bug and asserts).
    RectTransform& rectTransform() const;

    void awake() override;
    void lateUpdate() override;
    void onDisable() override;

    void onPointerDown(PointerEventData& eventData) override;
    void onPointerUp(PointerEventData& eventData) override;
    void onPointerEnter(PointerEventData& eventData) override;
    void onPointerExit(PointerEventData& eventData) override;
    void onSelect(BaseEventData& eventData) override;
    void onDeselect(BaseEventData& eventData) override;

protected:
    // Applies the tint of the current state to the target graphic.
    void applyTransition();

private:
    bool pointerInside = false;
    bool pointerDown = false;
    bool hasSelection = false;
};

} // namespace engine
