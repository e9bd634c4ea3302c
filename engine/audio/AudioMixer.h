#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// Identifies one playing sound of a mixer; 0 is no voice.
using VoiceId = std::uint64_t;

// How a voice plays.
struct VoiceSettings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

// What plays sounds: the window's SDL mixer, or the silent mixer that only keeps track. Audio
// sources talk to the current mixer; playback runs in real time, untouched by the time scale.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;

    // Starts a voice of `clip`; returns its id, or 0 when nothing plays (no clip).
    virtual VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    // False once the voice was stopped or, when it does not loop, has played to its end.
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Pauses or resumes every voice; voices started while paused wait for the resume.
    virtual void setPaused(bool paused) = 0;
    virtual bool isPaused() const = 0;
    // Scales every voice's volume.
    virtual void setMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;

    // The mixer in use; a silent one until the platform installs another.
    static AudioMixer& current();
    static void install(std::unique_ptr<AudioMixer> mixer);
};

} // namespace engine
