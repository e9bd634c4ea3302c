#pragma once

#include "src/services/NoticePanelPresenter.h"

namespace lanes {

// The notice panel without a window: it logs its text at info and closes after AUTO_CLOSE_SECONDS
// of unscaled time, or earlier when a test or the bot closes it.
class HeadlessNoticePanel : public NoticePanelPresenter {
public:
    static constexpr float AUTO_CLOSE_SECONDS = 1.0f;

    void show(std::function<void()> onClosed) override;
    void update(float unscaledDeltaTime) override;

    bool isOpen() const { return open; }
    // Closes the open notice now; false when none is open.
    bool close();

private:
    bool open = false;
    float secondsLeft = 0;
    std::function<void()> closed;
};

} // namespace lanes
