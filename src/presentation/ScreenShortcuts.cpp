#include "src/presentation/ScreenShortcuts.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace lanes {

namespace {

// The screens whose shortcuts are up, in no order.
std::vector<engine::Ref<ScreenShortcuts>>& screensUp() {
    static std::vector<engine::Ref<ScreenShortcuts>> screens;
    return screens;
}

// The frame whose key press a screen has used: one key press presses one button, even when the
// press brings up another screen in the same frame.
std::int64_t& frameOfLastPress() {
    static std::int64_t frame = -1;
    return frame;
}

} // namespace

void ScreenShortcuts::onEnable() {
    screensUp().emplace_back(this);
}

void ScreenShortcuts::onDisable() {
    std::erase_if(screensUp(), [this](const engine::Ref<ScreenShortcuts>& screen) {
        return !screen || screen.get() == this;
    });
}

bool ScreenShortcuts::hasUsable(const std::vector<engine::Ref<engine::Button>>& buttons) const {
    return std::any_of(buttons.begin(), buttons.end(), [](const engine::Ref<engine::Button>& button) {
        return button && button->isInteractable();
    });
}

bool ScreenShortcuts::hasFocus() const {
    if (!isActiveAndEnabled()) {
        return false;
    }
    // A screen whose buttons are all out of use (faded out, or not yet offered) leaves the keys to
    // the screens below it.
    for (const auto& other : screensUp()) {
        if (other && other.get() != this && other->isActiveAndEnabled() && other->priority > priority &&
            (other->hasUsable(other->primaryButtons) || other->hasUsable(other->cancelButtons))) {
            return false;
        }
    }
    return true;
}

bool ScreenShortcuts::pressFirstUsable(const std::vector<engine::Ref<engine::Button>>& buttons) {
    for (const auto& button : buttons) {
        if (button && button->isInteractable()) {
            return button->press();
        }
    }
    return false;
}

void ScreenShortcuts::update() {
    const bool primary = engine::Input::getKeyDown(engine::KeyCode::Return) ||
                         engine::Input::getKeyDown(engine::KeyCode::KeypadEnter) ||
                         engine::Input::getKeyDown(engine::KeyCode::Space);
    const bool cancel = engine::Input::getKeyDown(engine::KeyCode::Escape);
    if ((!primary && !cancel) || frameOfLastPress() == engine::Time::frameCount() || !hasFocus()) {
        return;
    }
    frameOfLastPress() = engine::Time::frameCount();
    if (primary) {
        pressFirstUsable(primaryButtons);
    } else {
        pressFirstUsable(cancelButtons);
    }
}

} // namespace lanes
