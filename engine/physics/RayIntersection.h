#pragma once

#include "engine/math/Vec.h"

#include <optional>

namespace engine {

// Where a ray enters a shape: the ray parameter (in multiples of the direction given) and the
// outward normal there.
struct RayEntry {
    float distance = 0;
    Vec3 normal{0, 0, 0};
};

// Entry points of rays into simple shapes, in whatever space the shape is given in. A ray that
// starts inside a shape never enters it, so a ray cast from within a body does not find that body.
// Directions need not be unit length.
class RayIntersection {
public:
    // A box centred on the origin with the given half sizes (slab test).
    static std::optional<RayEntry> box(const Vec3& origin, const Vec3& direction, const Vec3& halfExtents);
    static std::optional<RayEntry> sphere(const Vec3& origin, const Vec3& direction, const Vec3& center,
                                          float radius);
    // A solid cylinder centred on the origin, its axis along coordinate `axis` (0 x, 1 y, 2 z).
    static std::optional<RayEntry> cylinder(const Vec3& origin, const Vec3& direction, int axis, float radius,
                                            float halfHeight);
    // The points within `radius` of the segment from `a` to `b`.
    static std::optional<RayEntry> capsule(const Vec3& origin, const Vec3& direction, const Vec3& a,
                                           const Vec3& b, float radius);
};

} // namespace engine
