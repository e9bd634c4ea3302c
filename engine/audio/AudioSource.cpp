/*
 * Turns the settings of a scene object into voices of the current mixer and keeps their ids: one
 * main voice and a list of one-shots. Setters store the new value before passing it to those
 * voices, so running and later sounds agree. The mixer alone knows when a voice has run out, so a
 * stored id does not mean that it is still heard.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

float AudioSource::voiceVolume(float scale) const {
    return muted ? 0.0f : sourceVolume * scale;
}

void AudioSource::applyVolume() {
    AudioMixer& mixer = AudioMixer::current();
    if (mainVoice != 0) {
        mixer.setVolume(mainVoice, voiceVolume(1));
    }
    // Each one-shot keeps the scale it was started with, so a new source volume preserves their
    // relative loudness.
    for (const OneShot& shot : oneShots) {
        mixer.setVolume(shot.voice, voiceVolume(shot.volumeScale));
    }
}

void AudioSource::forgetFinishedOneShots() {
    AudioMixer& mixer = AudioMixer::current();
    std::erase_if(oneShots, [&](const OneShot& shot) { return !mixer.isPlaying(shot.voice); });
}

void AudioSource::setVolume(float volume) {
    sourceVolume = std::clamp(volume, 0.0f, 1.0f);
    applyVolume();
}

void AudioSource::setPitch(float pitch) {
    sourcePitch = pitch;
    AudioMixer& mixer = AudioMixer::current();
    if (mainVoice != 0) {
        mixer.setPitch(mainVoice, pitch);
    }
    for (const OneShot& shot : oneShots) {
        mixer.setPitch(shot.voice, pitch);
    }
}

void AudioSource::setMute(bool mute) {
    muted = mute;
    applyVolume();
}

void AudioSource::play() {
    AudioMixer& mixer = AudioMixer::current();
    // The old voice is stopped even when there is no clip, so play() then leaves the main voice
    // silent.
    if (mainVoice != 0) {
        mixer.stop(mainVoice);
        mainVoice = 0;
    }
    if (clip) {
        mainVoice = mixer.play(clip, VoiceSettings{voiceVolume(1), sourcePitch, loop});
    }
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        return;
    }
    // Sweeping before each new one-shot keeps the list from growing with every sound ever played.
    forgetFinishedOneShots();
    VoiceId voice = AudioMixer::current().play(std::move(oneShot),
                                               VoiceSettings{voiceVolume(volumeScale), sourcePitch, false});
    // An id of 0 means that nothing started, so there is nothing to track.
    if (voice != 0) {
        oneShots.push_back(OneShot{voice, volumeScale});
    }
}

void AudioSource::stop() {
    AudioMixer& mixer = AudioMixer::current();
    if (mainVoice != 0) {
        mixer.stop(mainVoice);
        mainVoice = 0;
    }
    for (const OneShot& shot : oneShots) {
        mixer.stop(shot.voice);
    }
    oneShots.clear();
}

bool AudioSource::isPlaying() const {
    AudioMixer& mixer = AudioMixer::current();
    return (mainVoice != 0 && mixer.isPlaying(mainVoice)) ||
           std::any_of(oneShots.begin(), oneShots.end(),
                       [&](const OneShot& shot) { return mixer.isPlaying(shot.voice); });
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    // stop() clears the ids it has stopped, so running it again after onDisable does nothing more.
    stop();
}

} // namespace engine
