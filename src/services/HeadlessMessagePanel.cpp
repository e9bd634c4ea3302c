#include "src/services/HeadlessMessagePanel.h"

#include "engine/core/Log.h"

namespace lanes {

void HeadlessMessagePanel::show(const std::string& text, std::function<void()> onButton) {
    engine::Log::info("Message panel: " + text);
    messages.push_back({text, std::move(onButton)});
}

std::string HeadlessMessagePanel::text() const {
    return messages.empty() ? std::string() : messages.front().text;
}

bool HeadlessMessagePanel::pressButton() {
    if (messages.empty()) {
        return false;
    }
    // Closed before the action runs, so an action that shows another message finds this one gone.
    Message pressed = std::move(messages.front());
    messages.pop_front();
    if (pressed.onButton) {
        pressed.onButton();
    }
    return true;
}

} // namespace lanes
