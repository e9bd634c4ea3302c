#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UiEvent.h"

#include <array>

namespace engine {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag
};

// Binds callbacks to the pointer events of its object, for objects that react to a touch without
// a component of their own. Like any handler it takes the events it lists from its parents.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    bool isPassive() const override { return true; }

    // The callbacks of one kind of event.
    UiEvent<PointerEventData&>& on(EventTriggerType type) { return events[static_cast<std::size_t>(type)]; }

    void onPointerEnter(PointerEventData& eventData) override {
        on(EventTriggerType::PointerEnter).invoke(eventData);
    }
    void onPointerExit(PointerEventData& eventData) override {
        on(EventTriggerType::PointerExit).invoke(eventData);
    }
    void onPointerDown(PointerEventData& eventData) override {
        on(EventTriggerType::PointerDown).invoke(eventData);
    }
    void onPointerUp(PointerEventData& eventData) override {
        on(EventTriggerType::PointerUp).invoke(eventData);
    }
    void onPointerClick(PointerEventData& eventData) override {
        on(EventTriggerType::PointerClick).invoke(eventData);
    }
    void onBeginDrag(PointerEventData& eventData) override {
        on(EventTriggerType::BeginDrag).invoke(eventData);
    }
    void onDrag(PointerEventData& eventData) override { on(EventTriggerType::Drag).invoke(eventData); }
    void onEndDrag(PointerEventData& eventData) override { on(EventTriggerType::EndDrag).invoke(eventData); }

private:
    std::array<UiEvent<PointerEventData&>, 8> events;
};

} // namespace engine
