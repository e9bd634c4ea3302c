#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A control that runs its onClick listeners when clicked while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void onPointerClick(PointerEventData& eventData) override;
    // Runs onClick when the button is active and interactable, as a click would; true if it ran.
    bool press();
};

} // namespace engine
