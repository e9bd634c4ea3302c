/*
 * Hands a cylinder's box and ray test to the collider base class, both built from absolute sizes
 * and a clamped axis, so a negative radius or a direction of 7 (taken as 2) describes the same
 * solid to each.
 */
#include "engine/physics/CylinderCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 CylinderCollider::halfExtents() const {
    const int axis = std::clamp(direction, 0, 2);
    const float r = std::fabs(radius);
    // With radius 0.5, height 2 and direction 1 this ends as (0.5, 1, 0.5).
    Vec3 half(r, r, r);
    half[axis] = std::fabs(height) * 0.5f;
    return half;
}

Vec4 CylinderCollider::shapeParameters() const {
    return Vec4(radius, height, static_cast<float>(direction), 0);
}

Bounds CylinderCollider::bounds() const {
    return localBoxBounds(halfExtents());
}

std::optional<RaycastHit> CylinderCollider::raycast(const Vec3& origin, const Vec3& rayDirection,
                                                    float maxDistance) const {
    const int axis = std::clamp(direction, 0, 2);
    const float r = std::fabs(radius);
    const float halfHeight = std::fabs(height) * 0.5f;
    return raycastInLocalSpace(
        origin, rayDirection, maxDistance, [&](const Vec3& localOrigin, const Vec3& localDirection) {
            return RayIntersection::cylinder(localOrigin, localDirection, axis, r, halfHeight);
        });
}

} // namespace engine
