#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene (on the main camera). Its static pause stops every sound at once and
// resumes them where they were, used while an advert covers the game.
class AudioListener : public Component {
public:
    bool isPassive() const override { return true; }

    // Pauses (true) or resumes (false) every voice of the current mixer.
    static void setPause(bool paused);
    static bool pause();
    // Master volume of everything heard, 0..1.
    static void setVolume(float volume);
    static float volume();
};

} // namespace engine
