/*
 * Forwards pause and volume to whichever mixer is current at the time of the call, keeping no
 * state here and limiting the volume to 0..1 on the way in.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace engine {

void AudioListener::setPause(bool paused) {
    AudioMixer::current().setPaused(paused);
}
bool AudioListener::pause() {
    return AudioMixer::current().isPaused();
}
void AudioListener::setVolume(float volume) {
    AudioMixer::current().setMasterVolume(std::clamp(volume, 0.0f, 1.0f));
}
float AudioListener::volume() {
    return AudioMixer::current().masterVolume();
}

} // namespace engine
