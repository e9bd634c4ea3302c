#pragma once

#include "engine/math/Color.h"

namespace engine {
class Camera;
}

namespace lanes {

class RoundController;

// The round banner (a band across the screen with "Round {0}" and the remaining players, which
// opens, grows to fill the screen and closes again) and the remaining-players counter over the start
// screen, with the controller of the tournament's rounds.
class RoundBannerPrefab {
public:
    // Builds both on canvases of their own; the counter rides in front of `mainCamera`. The round
    // lists and the band's curve and colours are left to the caller.
    static RoundController& build(engine::Camera& mainCamera, engine::Color bandColor);
};

} // namespace lanes
