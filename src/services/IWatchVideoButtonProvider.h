#pragma once

namespace lanes {

// The owner of a video button that gives it its looks: active once the button accepts a press,
// reset while it does not. Implemented by components only (the button keeps a weak reference).
class IWatchVideoButtonProvider {
public:
    virtual ~IWatchVideoButtonProvider() = default;

    // The button has become active.
    virtual void MakeButtonActive() = 0;
    // The button is no longer active (pressed or disabled).
    virtual void ResetButton() = 0;
};

} // namespace lanes
