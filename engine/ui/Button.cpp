/*
 * Clicks and direct calls both go through press(), so neither runs onClick while non-interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::onPointerClick(PointerEventData&) {
    press();
}

bool Button::press() {
    if (!isInteractable()) {
        return false;
    }
    onClick.invoke();
    return true;
}

} // namespace engine
