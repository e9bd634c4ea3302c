/*
 * Reduces the capsule to a world-space segment and radius, from which both the bounds and the ray
 * cast are computed. Because the ray is tested in world space, its entry distance can be compared
 * with maxDistance directly.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

CapsuleCollider::Segment CapsuleCollider::worldSegment() const {
    const int axis = std::clamp(direction, 0, 2);
    const Vec3 scale = worldAxisScale();
    // The modulo picks the two axes other than the capsule's own, for example z and x for axis 1.
    const float acrossScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float worldRadius = std::fabs(radius) * acrossScale;
    const float halfLength = std::fabs(height) * 0.5f * scale[axis];
    // The end spheres are part of the height. With radius 0.5, height 2, axis 1 and scale (1, 3,
    // 2), the world radius is 1 and the half length 3, leaving 2. A capsule shorter than its
    // diameter becomes a sphere, as both ends meet at the middle.
    const float halfSegment = std::max(halfLength - worldRadius, 0.0f);

    Vec3 localAxis{0, 0, 0};
    localAxis[axis] = 1;
    Vec3 worldAxis = transform().transformDirection(localAxis);
    // A zero-length axis cannot be normalised, so it stays zero and both ends fall on the middle.
    if (glm::length(worldAxis) > 0) {
        worldAxis = glm::normalize(worldAxis);
    }
    const Vec3 middle = transform().transformPoint(center);
    return {middle - worldAxis * halfSegment, middle + worldAxis * halfSegment, worldRadius};
}

Vec4 CapsuleCollider::shapeParameters() const {
    return Vec4(radius, height, static_cast<float>(direction), 0);
}

Bounds CapsuleCollider::bounds() const {
    const Segment segment = worldSegment();
    const Vec3 r(segment.radius, segment.radius, segment.radius);
    return {glm::min(segment.a, segment.b) - r, glm::max(segment.a, segment.b) + r};
}

std::optional<RaycastHit> CapsuleCollider::raycast(const Vec3& origin, const Vec3& rayDirection,
                                                   float maxDistance) const {
    const Segment segment = worldSegment();
    if (segment.radius <= 0) {
        return std::nullopt;
    }
    const auto entry = RayIntersection::capsule(origin, rayDirection, segment.a, segment.b, segment.radius);
    if (!entry || entry->distance > maxDistance) {
        return std::nullopt;
    }
    return RaycastHit{origin + rayDirection * entry->distance, entry->normal, entry->distance,
                      const_cast<CapsuleCollider*>(this)};
}

} // namespace engine
