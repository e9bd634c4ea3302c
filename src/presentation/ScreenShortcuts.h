#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Button;
} // namespace engine

namespace lanes {

// The desktop's keys for a screen: Enter (or the keypad's) and Space press the screen's primary
// button, Escape its declining or closing one. The first button of each list that a tap could use
// now is pressed. While several screens with shortcuts are up, only the one of the highest
// priority (the one drawn on top) takes the keys.
class ScreenShortcuts : public engine::Component {
public:
    // Tried in order; the first one that can be used is pressed.
    std::vector<engine::Ref<engine::Button>> primaryButtons;
    std::vector<engine::Ref<engine::Button>> cancelButtons;
    int priority = 0;

    // Whether this screen takes the keys now (it is up and no screen above it is).
    bool hasFocus() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    // Presses the first usable button of `buttons`; true when one was pressed.
    static bool pressFirstUsable(const std::vector<engine::Ref<engine::Button>>& buttons);
    bool hasUsable(const std::vector<engine::Ref<engine::Button>>& buttons) const;
};

} // namespace lanes
