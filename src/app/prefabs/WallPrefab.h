#pragma once

#include "engine/core/Template.h"

namespace engine {
class Transform;
} // namespace engine

namespace lanes {

class PlatformWall;

// The word wall: a frame in the lane's colour holding two cream gate leaves hinged at the posts, a
// screen in front of the gate with the category and the answer field (40 characters at most), and
// the trigger volume in front of it that stops the lane's racer.
class WallPrefab {
public:
    static constexpr int ANSWER_CHARACTER_LIMIT = 40;
    // World units per canvas unit of the wall's screen.
    static constexpr float SCREEN_SCALE = 0.002f;
    // Largest value of the shake curve: the field swings this many times the wall's shake step.
    static constexpr float SHAKE_CURVE_PEAK = 400;

    // Builds one wall under `parent`, wired and awake.
    static PlatformWall& build(engine::Transform* parent);
    // The template the track builder makes its walls from.
    static engine::Template<PlatformWall> platformWall();
};

} // namespace lanes
