/*
 * Supplies the box's dimensions to the collider's bounds and ray cast, which both work from half
 * extents in the object's own space.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

Vec4 BoxCollider::shapeParameters() const {
    return Vec4(size, 0);
}

Bounds BoxCollider::bounds() const {
    return localBoxBounds(glm::abs(size) * 0.5f);
}

std::optional<RaycastHit> BoxCollider::raycast(const Vec3& origin, const Vec3& direction,
                                               float maxDistance) const {
    // The absolute value keeps half extents non-negative: a size of (-2, 4, 6) gives (1, 2, 3).
    const Vec3 halfExtents = glm::abs(size) * 0.5f;
    return raycastInLocalSpace(origin, direction, maxDistance,
                               [&](const Vec3& localOrigin, const Vec3& localDirection) {
                                   return RayIntersection::box(localOrigin, localDirection, halfExtents);
                               });
}

} // namespace engine
