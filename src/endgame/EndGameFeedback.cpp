/*
 * Forwards sounds and haptics to the scene's controllers and does nothing when one is absent; a
 * clip is named by pointer to member, so callers need no database at hand.
 */
#include "src/endgame/EndGameFeedback.h"

#include "src/presentation/SoundController.h"
#include "src/presentation/VibrationController.h"

namespace lanes {

void EndGameFeedback::play(SoundDatabase::Clip SoundDatabase::*clip) {
    if (SoundController::instance) {
        SoundController::instance->PlaySound(SoundController::instance->soundDatabase.*clip);
    }
}

void EndGameFeedback::vibrate(HapticKind kind) {
    if (VibrationController::instance) {
        VibrationController::instance->playVibration(kind);
    }
}

} // namespace lanes
