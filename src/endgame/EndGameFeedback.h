#pragma once

#include "src/presentation/Haptics.h"
#include "src/presentation/SoundDatabase.h"

namespace lanes {

// The sounds and haptics of the bonus stage, played through the scene's sound and vibration
// controllers when the scene has them.
class EndGameFeedback {
public:
    // Plays one clip of the sound database once.
    static void play(SoundDatabase::Clip SoundDatabase::*clip);
    static void vibrate(HapticKind kind);
};

} // namespace lanes
