#pragma once

#include "engine/audio/AudioMixer.h"

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A mixer that plays nothing but keeps track of what would be heard: each voice runs for its
// clip's length (divided by the pitch) in unscaled engine time, stands still while paused, and
// the latest plays are recorded for tests to read. Voices that have run out are forgotten as new
// ones start, so a long session keeps its memory flat.
class SilentMixer : public AudioMixer {
public:
    // What one call to play asked for.
    struct PlayRecord {
        VoiceId voice = 0;
        std::string clipName;
        VoiceSettings settings;
    };

    // Installs a fresh silent mixer as the current one and returns it.
    static SilentMixer& install();

    VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    bool isPlaying(VoiceId voice) const override;
    void setPaused(bool paused) override;
    bool isPaused() const override { return paused; }
    void setMasterVolume(float volume) override { master = volume; }
    float masterVolume() const override { return master; }

    // The latest plays (at most HISTORY_LENGTH), oldest first.
    const std::deque<PlayRecord>& history() const { return plays; }
    static constexpr std::size_t HISTORY_LENGTH = 512;
    // How many times a clip of that name was played, ever.
    int playCount(std::string_view clipName) const;
    // The clip names of the voices playing now.
    std::vector<std::string> playingClips() const;
    // The current settings of a voice (volume after fades, pitch), or nullptr once it is gone.
    const VoiceSettings* settingsOf(VoiceId voice) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double startClock = 0;
        double playedBeforeChange = 0; // clip seconds played under earlier pitches
    };

    // Unscaled engine time with the paused stretches taken out.
    double clock() const;
    double secondsPlayed(const Voice& voice) const;
    bool finished(const Voice& voice) const;

    std::unordered_map<VoiceId, Voice> voices;
    std::deque<PlayRecord> plays;
    std::unordered_map<std::string, int> playsByClip;
    VoiceId nextVoice = 1;
    bool paused = false;
    double pausedAt = 0;
    double pausedTotal = 0;
    float master = 1;
};

} // namespace engine
