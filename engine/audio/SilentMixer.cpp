/*
 * Simulates playback by arithmetic on a clock. A voice stores the clock reading at its start or
 * last pitch change, and its progress is worked out from that on demand, with no update per frame.
 * Pausing freezes the one clock that all voices share. Finished voices stay in the map until the
 * next play sweeps them out, so queries check finished() as well as presence.
 */
#include "engine/audio/SilentMixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

SilentMixer& SilentMixer::install() {
    auto mixer = std::make_unique<SilentMixer>();
    // Taken before the move empties the pointer; the reference holds until another mixer is
    // installed.
    SilentMixer& result = *mixer;
    AudioMixer::install(std::move(mixer));
    return result;
}

double SilentMixer::clock() const {
    // Paused at 10 and resumed at 14, the clock reads 10 throughout the pause and 11 at time 15,
    // so no voice jumps ahead.
    return (paused ? pausedAt : Time::unscaledTime()) - pausedTotal;
}

double SilentMixer::secondsPlayed(const Voice& voice) const {
    // Counts clip seconds, not elapsed ones: 3 seconds at pitch 2 make 6. A negative pitch
    // advances like a positive one, and at pitch 0 the voice never ends.
    return voice.playedBeforeChange + (clock() - voice.startClock) * std::fabs(voice.settings.pitch);
}

bool SilentMixer::finished(const Voice& voice) const {
    return !voice.settings.loop && secondsPlayed(voice) >= voice.clip->length();
}

VoiceId SilentMixer::play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) {
        return 0;
    }
    std::erase_if(voices, [this](const auto& entry) { return finished(entry.second); });
    // Ids count up from 1, so they avoid the 0 that means no voice, and their order is the order
    // of starting, which playingClips sorts by.
    VoiceId id = nextVoice++;
    ++playsByClip[clip->name()];
    plays.push_back(PlayRecord{id, clip->name(), settings});
    if (plays.size() > HISTORY_LENGTH) {
        plays.pop_front();
    }
    // The clip is moved only here, after its name has been read for the records above.
    voices[id] = Voice{std::move(clip), settings, clock(), 0};
    return id;
}

void SilentMixer::stop(VoiceId voice) {
    voices.erase(voice);
}

void SilentMixer::setVolume(VoiceId voice, float volume) {
    if (auto found = voices.find(voice); found != voices.end()) {
        found->second.settings.volume = volume;
    }
}

void SilentMixer::setPitch(VoiceId voice, float pitch) {
    auto found = voices.find(voice);
    if (found == voices.end()) {
        return;
    }
    Voice& v = found->second;
    // Progress must be banked under the old pitch before the clock mark and pitch change. After 2
    // seconds at pitch 1 and 1 second at pitch 2, the total is 2 + 1 × 2 = 4.
    v.playedBeforeChange = secondsPlayed(v);
    v.startClock = clock();
    v.settings.pitch = pitch;
}

bool SilentMixer::isPlaying(VoiceId voice) const {
    auto found = voices.find(voice);
    return found != voices.end() && !finished(found->second);
}

void SilentMixer::setPaused(bool pause) {
    // A repeated pause would move pausedAt forward, and a repeated resume would subtract the same
    // stretch twice.
    if (pause == paused) {
        return;
    }
    double now = Time::unscaledTime();
    if (pause) {
        pausedAt = now;
    } else {
        pausedTotal += now - pausedAt;
    }
    paused = pause;
}

int SilentMixer::playCount(std::string_view clipName) const {
    const auto found = playsByClip.find(std::string(clipName));
    return found == playsByClip.end() ? 0 : found->second;
}

std::vector<std::string> SilentMixer::playingClips() const {
    std::vector<std::pair<VoiceId, std::string>> playing;
    for (const auto& [id, voice] : voices) {
        if (!finished(voice)) {
            playing.emplace_back(id, voice.clip->name());
        }
    }
    // In the order they were started, so tests read a stable list.
    std::sort(playing.begin(), playing.end());
    std::vector<std::string> names;
    for (auto& entry : playing) {
        names.push_back(std::move(entry.second));
    }
    return names;
}

const VoiceSettings* SilentMixer::settingsOf(VoiceId voice) const {
    auto found = voices.find(voice);
    // The pointer leads into the map entry, so it is valid only until the voice is stopped or
    // swept out by a later play.
    return found == voices.end() || finished(found->second) ? nullptr : &found->second.settings;
}

} // namespace engine
