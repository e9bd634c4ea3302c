#pragma once

#include "src/services/MessagePanelPresenter.h"

#include <deque>
#include <string>

namespace lanes {

// The message panel without a window: it logs the text at info and waits until a test or the bot
// presses its button. Messages shown while one is open wait behind it.
class HeadlessMessagePanel : public MessagePanelPresenter {
public:
    void show(const std::string& text, std::function<void()> onButton) override;

    bool isOpen() const { return !messages.empty(); }
    // The text of the open message, empty when none is open.
    std::string text() const;
    // Presses the open message's button: it closes and its action runs. False when none is open.
    bool pressButton();

private:
    struct Message {
        std::string text;
        std::function<void()> onButton;
    };
    std::deque<Message> messages;
};

} // namespace lanes
