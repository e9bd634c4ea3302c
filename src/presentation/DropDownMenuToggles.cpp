/*
 * Forwards the sound and vibration switches to their controllers and redraws both icons from what
 * the controllers then report. No on or off state is kept here, so the icons are read afresh at
 * start and after each toggle.
 */
#include "src/presentation/DropDownMenuToggles.h"

#include "engine/ui/Image.h"
#include "src/presentation/SoundController.h"
#include "src/presentation/VibrationController.h"

namespace lanes {

void DropDownMenuToggles::start() {
    UpdateIconState();
}

void DropDownMenuToggles::ToggleSounds() {
    SoundController::toggleSound();
    UpdateIconState();
}

void DropDownMenuToggles::ToggleVibrations() {
    VibrationController::toggleVibrations();
    UpdateIconState();
}

void DropDownMenuToggles::UpdateIconState() {
    if (soundIcon) {
        soundIcon->sprite = SoundController::soundEnabled() ? soundOnSprite : soundOffSprite;
    }
    if (vibrationIcon) {
        const bool supported = VibrationController::supportsVibrations();
        vibrationIcon->gameObject().setActive(supported);
        if (vibrationRow) {
            vibrationRow->setActive(supported);
        }
        // Without support the icon's object has just been hidden, so its sprite is left as it was.
        if (supported) {
            vibrationIcon->sprite =
                VibrationController::vibrationsEnabled() ? vibrationOnSprite : vibrationOffSprite;
        }
    }
}

} // namespace lanes
