/*
 * Derives one world centre and radius from the object's transform and answers bounds and ray
 * queries from them, so both describe the same ball.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 SphereCollider::worldCenter() const {
    return transform().transformPoint(center);
}

float SphereCollider::worldRadius() const {
    // World scales of 1, 3 and 2 turn a radius of 0.5 into 1.5; a negative radius counts by its
    // size.
    const Vec3 scale = worldAxisScale();
    return std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
}

Vec4 SphereCollider::shapeParameters() const {
    return Vec4(radius, 0, 0, 0);
}

Bounds SphereCollider::bounds() const {
    const float r = worldRadius();
    return Bounds::fromCenterExtents(worldCenter(), Vec3(r, r, r));
}

std::optional<RaycastHit> SphereCollider::raycast(const Vec3& origin, const Vec3& direction,
                                                  float maxDistance) const {
    const float r = worldRadius();
    // A ball set or scaled to zero size can't be hit.
    if (r <= 0) {
        return std::nullopt;
    }
    const auto entry = RayIntersection::sphere(origin, direction, worldCenter(), r);
    if (!entry || entry->distance > maxDistance) {
        return std::nullopt;
    }
    return RaycastHit{origin + direction * entry->distance, entry->normal, entry->distance,
                      const_cast<SphereCollider*>(this)};
}

} // namespace engine
