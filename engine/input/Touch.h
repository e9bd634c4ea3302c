#pragma once

#include "engine/math/Vec.h"

namespace engine {

// Where a touch is in its life during the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen (or the held primary mouse button, finger 0), in screen pixels with the
// origin at the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    // Movement since the previous frame.
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
