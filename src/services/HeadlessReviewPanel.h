#pragma once

#include "src/services/ReviewPanelPresenter.h"

namespace lanes {

// The rating prompt without a window: it waits until a test or the bot presses one of its buttons.
class HeadlessReviewPanel : public ReviewPanelPresenter {
public:
    void show(std::function<void()> onRate, std::function<void()> onCancel) override;

    bool isOpen() const { return open; }
    // Presses "rate"; false when the prompt is not open.
    bool pressRate();
    // Presses "cancel"; false when the prompt is not open.
    bool pressCancel();

private:
    bool press(std::function<void()>& action);

    bool open = false;
    std::function<void()> rate;
    std::function<void()> cancel;
};

} // namespace lanes
