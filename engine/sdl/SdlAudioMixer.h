#pragma once

#include "engine/audio/AudioMixer.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// Plays the game's clips on the machine's audio device through SDL_mixer: each clip becomes a
// chunk in the device's format (one per pitch it is played at), each voice a mixer channel. Pitch
// is fixed when a voice starts; a later change applies from the next play of the clip.
class SdlAudioMixer : public AudioMixer {
public:
    static constexpr int CHANNELS = 32;

    // Opens the default audio device, or gives nullptr and the reason when the machine has none
    // (SDL's dummy and disk drivers count as none unless SDL_AUDIODRIVER names them).
    static std::unique_ptr<SdlAudioMixer> open(std::string& whyNot);
    ~SdlAudioMixer() override;
    SdlAudioMixer(const SdlAudioMixer&) = delete;
    SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

    VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    bool isPlaying(VoiceId voice) const override;
    void setPaused(bool paused) override;
    bool isPaused() const override { return paused; }
    void setMasterVolume(float volume) override;
    float masterVolume() const override { return master; }

private:
    struct Chunk;
    struct Voice {
        // -1 while the voice waits for the mixer to resume.
        int channel = -1;
        std::shared_ptr<Chunk> chunk;
        VoiceSettings settings;
    };
    struct CachedChunk {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<Chunk> chunk;
    };

    SdlAudioMixer(int frequency, unsigned short format, int channels);
    std::shared_ptr<Chunk> chunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    void applyVolume(const Voice& voice) const;
    // Starts the voice's chunk on a free channel; false when every channel is busy.
    bool start(VoiceId id, Voice& voice);
    void forgetFinishedVoices();

    int deviceFrequency;
    unsigned short deviceFormat;
    int deviceChannels;
    bool paused = false;
    float master = 1;
    VoiceId nextVoice = 1;
    std::unordered_map<VoiceId, Voice> voices;
    std::vector<VoiceId> channelOwners;
    // By clip and pitch in hundredths.
    std::map<std::pair<const AudioClip*, int>, CachedChunk> chunks;
};

} // namespace engine
