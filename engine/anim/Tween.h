#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vec.h"

#include <functional>
#include <optional>

namespace engine {

class Transform;

// Timed routines that blend one value from a start to an end over a duration along a curve (the
// straight line from (0, 0) to (1, 1) when none is given). Progress advances by the scaled frame
// time, so a tween stands still while the time scale is 0, and the value always ends exactly on the
// curve's end. A tween whose target is destroyed while it runs stops writing and runs out its time.
class Tween {
public:
    using Apply = std::function<void(float)>;
    using Curve = std::optional<AnimationCurve>;

    // Calls `apply` once per frame with the curve's value at the progress (advanced by frame time /
    // duration × direction, clamped to 0..1) until progress leaves 0..1, then once more with the
    // curve's exact value at 0 (left below) or 1 (left above) and ends. (0, +1) plays forwards,
    // (1, -1) backwards; a duration of 0 or less jumps straight to the end.
    static Routine run(float duration, Apply apply, Curve curve = std::nullopt, float initialProgress = 0,
                       int direction = 1);

    // Local position = start + (end - start) × v; an overshooting curve goes past the end.
    static Routine localPosition(float duration, Ref<Transform> transform, Vec3 start, Vec3 end,
                                 Curve curve = std::nullopt);
    // Local scale = start + (end - start) × v.
    static Routine localScale(float duration, Ref<Transform> transform, Vec3 start, Vec3 end,
                              Curve curve = std::nullopt);
    // Local Euler angles in degrees = start + (end - start) × v.
    static Routine localEulerAngles(float duration, Ref<Transform> transform, Vec3 start, Vec3 end,
                                    Curve curve = std::nullopt);
};

} // namespace engine
