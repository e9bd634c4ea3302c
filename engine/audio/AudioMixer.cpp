/*
 * Owns the mixer in use, which starts as a silent one made on first access.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/SilentMixer.h"

namespace engine {
namespace {

std::unique_ptr<AudioMixer>& installed() {
    static std::unique_ptr<AudioMixer> mixer = std::make_unique<SilentMixer>();
    return mixer;
}

} // namespace

AudioMixer& AudioMixer::current() {
    return *installed();
}

// Null brings back a fresh silent mixer, so current() has an object to return. The previous mixer
// is destroyed here, and references to it end with it.
void AudioMixer::install(std::unique_ptr<AudioMixer> mixer) {
    installed() = mixer ? std::move(mixer) : std::make_unique<SilentMixer>();
}

} // namespace engine
