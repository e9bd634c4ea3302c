#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class GameObject;
class Image;
} // namespace engine

namespace lanes {

// The sound and vibration switches of the settings menu and their icons. The vibration switch is
// hidden on a device without haptics.
class DropDownMenuToggles : public engine::Component {
public:
    engine::Ref<engine::Image> soundIcon;
    engine::Ref<engine::Image> vibrationIcon;
    // The vibration switch as a whole (its button and label), hidden with its icon; none when the
    // icon is the whole switch.
    engine::Ref<engine::GameObject> vibrationRow;
    std::string soundOnSprite;
    std::string soundOffSprite;
    std::string vibrationOnSprite;
    std::string vibrationOffSprite;

    // Flips the sound switch and shows its new state; the sound switch's action.
    void ToggleSounds();
    // Flips the vibration switch and shows its new state; the vibration switch's action.
    void ToggleVibrations();
    // Shows each switch's state by its icon's sprite, and hides the vibration icon's object when
    // the device has no haptics.
    void UpdateIconState();

    void start() override;
};

} // namespace lanes
