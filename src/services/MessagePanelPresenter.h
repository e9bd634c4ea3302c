#pragma once

#include <functional>
#include <string>

namespace lanes {

// A one-button message panel (no close button) for the advert messages.
class MessagePanelPresenter {
public:
    virtual ~MessagePanelPresenter() = default;

    // Shows `text`; `onButton` runs once when the player presses the panel's button.
    virtual void show(const std::string& text, std::function<void()> onButton) = 0;
};

} // namespace lanes
