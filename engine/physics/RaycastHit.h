#pragma once

#include "engine/math/Vec.h"

namespace engine {

class Collider;

// Where a ray first entered a collider. Use it at once: the collider pointer is not kept across
// frames.
struct RaycastHit {
    Vec3 point{0, 0, 0};
    // The surface normal at `point`, facing the ray's origin.
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
};

} // namespace engine
