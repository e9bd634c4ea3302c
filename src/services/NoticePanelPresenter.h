#pragma once

#include <functional>

namespace lanes {

// The notice shown before an interstitial when the remote switch "InterTip" is on.
class NoticePanelPresenter {
public:
    virtual ~NoticePanelPresenter() = default;

    // Shows the notice; `onClosed` runs once when it closes, and the interstitial follows.
    virtual void show(std::function<void()> onClosed) = 0;
    // Advances the panel by real (unscaled) time; called once per frame.
    virtual void update(float unscaledDeltaTime) { (void)unscaledDeltaTime; }
};

} // namespace lanes
