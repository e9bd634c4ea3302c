/*
 * Plays one-shot sounds and a single faded loop, each on its own audio source, gated by a static
 * switch that awake() loads and toggleSound() flips and stores. The two sources never share a
 * clip, so an effect cannot cut the loop off. Starting the loop, or stopping it with sound on,
 * first drops the running fade, because two fades would both write the looped source's volume.
 */
#include "src/presentation/SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/presentation/AnimationHelper.h"

namespace lanes {

engine::Ref<SoundController> SoundController::instance;
bool SoundController::soundSwitchedOn = true;

void SoundController::awake() {
    instance = this;
    // With nothing stored the default of 1 turns sound on; a stored value other than 1 turns it
    // off.
    soundSwitchedOn = engine::PlayerPrefs::getInt(SOUND_ENABLED_KEY, 1) == 1;
}

void SoundController::PlaySound(SoundDatabase::Clip audioClip) {
    if (audioClip && soundSwitchedOn && audioSource) {
        audioSource->playOneShot(std::move(audioClip));
    }
}

void SoundController::PlayRepeatingSound(SoundDatabase::Clip audioClip) {
    if (!audioClip || !soundSwitchedOn || !audioSourceAlternative) {
        return;
    }
    engine::AudioSource& looped = *audioSourceAlternative;
    looped.loop = true;
    looped.clip = std::move(audioClip);
    looped.stop();
    looped.play();
    // Every routine of this controller is a fade of the looped source.
    stopAllCoroutines();
    // Old routines must be gone by now: a leftover fadeOutAndStop would stop the loop just
    // started.
    startCoroutine(fadeRepeating(0, 1));
}

void SoundController::StopRepeatingSound() {
    if (!audioSourceAlternative) {
        return;
    }
    if (soundSwitchedOn) {
        stopAllCoroutines();
        startCoroutine(fadeOutAndStop());
    } else {
        // Sound went off while the loop played: nothing fades out of silence, but the loop must not
        // run on for the rest of the game.
        audioSourceAlternative->stop();
    }
}

void SoundController::playClickSound() {
    PlaySound(soundDatabase.click);
}

void SoundController::toggleSound() {
    soundSwitchedOn = !soundSwitchedOn;
    engine::PlayerPrefs::setInt(SOUND_ENABLED_KEY, soundSwitchedOn ? 1 : 0);
}

engine::Routine SoundController::fadeRepeating(float from, float to) {
    engine::Ref<engine::AudioSource> looped = audioSourceAlternative;
    // Linear from `from` to `to`: fading out (1 to 0), v = 0.25 sets volume 0.75.
    engine::Routine fade = AnimationHelper::Animate(REPEATING_FADE_SECONDS, [looped, from, to](float v) {
        if (looped) {
            looped->setVolume(from + (to - from) * v);
        }
    });
    co_await fade;
}

engine::Routine SoundController::fadeOutAndStop() {
    engine::Routine fade = fadeRepeating(1, 0);
    co_await fade;
    if (audioSourceAlternative) {
        audioSourceAlternative->stop();
    }
}

} // namespace lanes
