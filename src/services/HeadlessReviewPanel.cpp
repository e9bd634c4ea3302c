/*
 * Both buttons go through `press`, which closes the prompt, drops both stored actions and runs the
 * chosen one, so one showing runs at most one action.
 */
#include "src/services/HeadlessReviewPanel.h"

#include "engine/core/Log.h"

namespace lanes {

void HeadlessReviewPanel::show(std::function<void()> onRate, std::function<void()> onCancel) {
    engine::Log::info("Rating prompt shown");
    open = true;
    rate = std::move(onRate);
    cancel = std::move(onCancel);
}

bool HeadlessReviewPanel::pressRate() {
    return press(rate);
}

bool HeadlessReviewPanel::pressCancel() {
    return press(cancel);
}

bool HeadlessReviewPanel::press(std::function<void()>& action) {
    if (!open) {
        return false;
    }
    open = false;
    // Moved out first, because `action` refers to `rate` or `cancel`, which are cleared next.
    auto pressed = std::move(action);
    rate = nullptr;
    cancel = nullptr;
    if (pressed) {
        pressed();
    }
    return true;
}

} // namespace lanes
