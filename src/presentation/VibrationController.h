#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/presentation/Haptics.h"

namespace lanes {

// Plays short haptic pulses through the device's haptics when the device has them and the player
// left vibration on. The switch lives for the process and is stored under "VibrationsEnabled"; on a
// device without haptics it reads as off unless the player has stored otherwise.
class VibrationController : public engine::Component {
public:
    static constexpr const char* VIBRATIONS_ENABLED_KEY = "VibrationsEnabled";

    // The scene's vibration controller, set when it wakes.
    static engine::Ref<VibrationController> instance;

    // Whether the device has haptics (true until a controller has woken).
    static bool supportsVibrations() { return deviceSupportsVibrations; }
    // Whether the player wants vibration (true until a controller has woken).
    static bool vibrationsEnabled() { return vibrationsSwitchedOn; }

    // Plays the haptic of `kind` when the device supports haptics and vibration is on.
    void playVibration(HapticKind kind);
    // Flips the vibration switch and stores it at once.
    static void toggleVibrations();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    static bool deviceSupportsVibrations;
    static bool vibrationsSwitchedOn;
};

} // namespace lanes
