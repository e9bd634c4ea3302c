#pragma once

#include "engine/math/Vec.h"
#include "engine/physics/Bounds.h"

#include <vector>

namespace lanes {

// The way the race camera glides from one pose to another in its racer's space: straight where
// that keeps clear of the racer's body, otherwise up over the body, along above it and down to the
// goal, so that the picture never fills with the inside of the character.
class CameraPath {
public:
    // The way from `from` to `to` that stays out of `keepOut` (both ends outside it). An end inside
    // the box leaves the box straight up first (or comes down into it last).
    static CameraPath around(engine::Vec3 from, engine::Vec3 to, const engine::Bounds& keepOut);

    // The point `fraction` (0..1, clamped) of the way along, by distance travelled.
    engine::Vec3 at(float fraction) const;
    // The corners of the way, its ends included.
    const std::vector<engine::Vec3>& points() const { return corners; }
    // The share of the way (0..1) spent rising straight up out of the box's height at its start; 0
    // when the way does not begin with such a rise.
    float liftFraction() const { return lift; }
    // True when the straight segment from `a` to `b` passes through the inside of `box`.
    static bool crosses(engine::Vec3 a, engine::Vec3 b, const engine::Bounds& box);

private:
    std::vector<engine::Vec3> corners;
    // Distance from the start to each corner.
    std::vector<float> distances;
    float lift = 0;
};

} // namespace lanes
