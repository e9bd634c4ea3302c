#pragma once

#include <functional>

namespace lanes {

// The rating prompt's panel with its two buttons.
class ReviewPanelPresenter {
public:
    virtual ~ReviewPanelPresenter() = default;

    // Shows the prompt; exactly one of the actions runs, when its button is pressed, and the panel
    // is removed.
    virtual void show(std::function<void()> onRate, std::function<void()> onCancel) = 0;
};

} // namespace lanes
