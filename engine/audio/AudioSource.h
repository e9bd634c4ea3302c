#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioClip;

// Plays clips from a scene object through the current mixer: its own clip with `play` (one
// voice, restarted by each call) and any number of overlapping one-shots. Changes of volume,
// pitch and mute reach the voices already playing. Disabling the component stops them all.
class AudioSource : public Component {
public:
    bool isPassive() const override { return true; }

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    // Plays `clip` whenever the component becomes enabled on an active object.
    bool playOnAwake = true;

    float volume() const { return sourceVolume; }
    // 0..1.
    void setVolume(float volume);
    float pitch() const { return sourcePitch; }
    void setPitch(float pitch);
    bool mute() const { return muted; }
    // A muted source keeps playing, silently.
    void setMute(bool mute);

    // Starts `clip` from the beginning, replacing what `play` started before; one-shots go on.
    void play();
    // Plays `oneShot` once over whatever else plays, at `volumeScale` times the source's volume.
    void playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void stop();
    // True while the clip or a one-shot is playing.
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    float voiceVolume(float scale) const;
    void applyVolume();
    void forgetFinishedOneShots();

    float sourceVolume = 1;
    float sourcePitch = 1;
    bool muted = false;
    VoiceId mainVoice = 0;
    std::vector<OneShot> oneShots;
};

} // namespace engine
