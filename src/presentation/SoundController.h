#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/presentation/SoundDatabase.h"

namespace engine {
class AudioSource;
} // namespace engine

namespace lanes {

// Plays the game's sound effects: one-shots over each other on `audioSource`, and one looped sound
// at a time on `audioSourceAlternative`, faded in and out. The sound switch lives for the process,
// is stored under "SoundEnabled", and affects only sounds started after it changes.
class SoundController : public engine::Component {
public:
    static constexpr const char* SOUND_ENABLED_KEY = "SoundEnabled";
    static constexpr float REPEATING_FADE_SECONDS = 0.2f;

    // The scene's sound controller, set when it wakes.
    static engine::Ref<SoundController> instance;

    SoundDatabase soundDatabase;
    engine::Ref<engine::AudioSource> audioSource;            // one-shot effects
    engine::Ref<engine::AudioSource> audioSourceAlternative; // the looped sound

    // Whether sound is on (true until a controller has read the stored switch).
    static bool soundEnabled() { return soundSwitchedOn; }

    // Plays `audioClip` once, over anything else playing, when the clip is set and sound is on.
    void PlaySound(SoundDatabase::Clip audioClip);
    // Loops `audioClip` on the alternative source from its start, fading in over 0.2 seconds, when
    // the clip is set and sound is on; any fade still running is dropped.
    void PlayRepeatingSound(SoundDatabase::Clip audioClip);
    // Fades the looped sound out over 0.2 seconds and stops it.
    void StopRepeatingSound();
    // Plays the click; buttons call this when pressed.
    void playClickSound();
    // Flips the sound switch and stores it at once.
    static void toggleSound();

    void awake() override;

private:
    engine::Routine fadeOutAndStop();
    // A routine setting the looped source's volume from `from` to `to` over the fade time.
    engine::Routine fadeRepeating(float from, float to);

    static bool soundSwitchedOn;
};

} // namespace lanes
