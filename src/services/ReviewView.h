#pragma once

#include "src/services/ReviewPanelPresenter.h"

#include <functional>
#include <memory>
#include <string>

namespace lanes {

// The rating prompt shown once after a race. Showing it marks the player as asked
// ("Norvik_REVIEWED" = 1) and sends the rating attribution event the first time. Its rate button
// opens the store page (on the desktop only logged) and closes it; its cancel button closes it.
class ReviewView {
public:
    // Shows the prompt; `closeCallback` runs once when it closes, whichever button closed it.
    static void Show(std::function<void()> closeCallback);
    // Whether the prompt is open.
    static bool isShowing();
    // The store page of this application.
    static std::string storePageUrl();

    // Uses `presenter` for the panel (the window's; default a headless one made on first use).
    static void setPresenter(std::shared_ptr<ReviewPanelPresenter> presenter);
    static ReviewPanelPresenter& presenter();
    // Forgets the presenter and any open prompt (tests).
    static void resetForTests();
};

} // namespace lanes
