/*
 * Plays haptics only while two static flags both hold: device support, which also gates opening
 * and releasing the device, and the player's stored choice; awake settles both.
 */
#include "src/presentation/VibrationController.h"

#include "engine/storage/PlayerPrefs.h"

namespace lanes {

engine::Ref<VibrationController> VibrationController::instance;
bool VibrationController::deviceSupportsVibrations = true;
bool VibrationController::vibrationsSwitchedOn = true;

void VibrationController::awake() {
    instance = this;
    deviceSupportsVibrations = Haptics::device().isSupported();
    // With nothing stored, a supporting device starts switched on and any other switched off; a
    // stored value other than 1 reads as off.
    const int fallback = deviceSupportsVibrations ? 1 : 0;
    vibrationsSwitchedOn = engine::PlayerPrefs::getInt(VIBRATIONS_ENABLED_KEY, fallback) == 1;
}

void VibrationController::onEnable() {
    if (deviceSupportsVibrations) {
        Haptics::device().initialize();
    }
}

void VibrationController::onDisable() {
    // Some haptic engines keep a session open until they are given back (iOS among them).
    if (deviceSupportsVibrations) {
        Haptics::device().release();
    }
}

void VibrationController::playVibration(HapticKind kind) {
    if (deviceSupportsVibrations && vibrationsSwitchedOn) {
        Haptics::device().play(kind);
    }
}

// The choice flips and is stored even without device support, where playVibration still does
// nothing.
void VibrationController::toggleVibrations() {
    vibrationsSwitchedOn = !vibrationsSwitchedOn;
    engine::PlayerPrefs::setInt(VIBRATIONS_ENABLED_KEY, vibrationsSwitchedOn ? 1 : 0);
}

} // namespace lanes
