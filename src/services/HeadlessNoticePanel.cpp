/*
 * `update` counts an open notice down and ends it through `close`, which a caller may also use
 * early; whichever comes first runs the stored action, and a later `close` finds nothing open.
 */
#include "src/services/HeadlessNoticePanel.h"

#include "engine/core/Log.h"
#include "src/services/Localization.h"

namespace lanes {

void HeadlessNoticePanel::show(std::function<void()> onClosed) {
    engine::Log::info("Notice panel: " + Localization::translate("AD/INTERTIP"));
    open = true;
    secondsLeft = AUTO_CLOSE_SECONDS;
    closed = std::move(onClosed);
}

void HeadlessNoticePanel::update(float unscaledDeltaTime) {
    if (!open) {
        return;
    }
    secondsLeft -= unscaledDeltaTime;
    // Summed float frame times miss a decimal length by a hair.
    if (secondsLeft <= 1e-5f) {
        close();
    }
}

bool HeadlessNoticePanel::close() {
    if (!open) {
        return false;
    }
    open = false;
    // Taken out before it runs, so an action that calls `show` again keeps the new notice.
    auto action = std::move(closed);
    closed = nullptr;
    if (action) {
        action();
    }
    return true;
}

} // namespace lanes
