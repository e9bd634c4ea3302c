#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace engine {
namespace {

std::uint64_t nextColliderId = 1;

// Below this a scaled axis counts as flattened to nothing: such a shape has no inside to enter.
constexpr float DEGENERATE_DETERMINANT = 1e-12f;

} // namespace

Collider::Collider() : id(nextColliderId++) {
    Physics::add(*this);
}

Collider::~Collider() {
    Physics::remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().getComponentInParent<Rigidbody>();
}

// Destroying an object takes its children with it at the end of the frame; until then none of
// them counts any more.
bool Collider::noAncestorIsGoing() const {
    for (const Transform* level = &transform(); level != nullptr; level = level->parent()) {
        if (level->gameObject().isDestroyPending()) {
            return false;
        }
    }
    return true;
}

void Collider::refreshBounds() const {
    boundsCache = bounds();
    boundsWorldVersion = transform().worldVersion();
    boundsCenter = center;
    boundsShape = shapeParameters();
    boundsCached = true;
}

std::optional<RaycastHit> Collider::raycastInLocalSpace(const Vec3& origin, const Vec3& direction,
                                                        float maxDistance, const LocalShapeTest& test) const {
    const Mat4 toWorld = transform().localToWorldMatrix();
    const glm::mat3 linear(toWorld);
    if (std::fabs(glm::determinant(linear)) < DEGENERATE_DETERMINANT) {
        return std::nullopt;
    }
    const glm::mat3 toLocalLinear = glm::inverse(linear);
    const Mat4 toLocal = glm::inverse(toWorld);
    // The ray stays affine under the change of space, so its parameter keeps measuring world
    // distance along the unit world direction.
    const Vec3 localOrigin = Vec3(toLocal * Vec4(origin, 1)) - center;
    const Vec3 localDirection = toLocalLinear * direction;
    const auto entry = test(localOrigin, localDirection);
    if (!entry || entry->distance > maxDistance) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.distance = entry->distance;
    hit.point = origin + direction * entry->distance;
    // Normals turn with the inverse transpose so that they stay perpendicular under scaling.
    hit.normal = glm::normalize(glm::transpose(toLocalLinear) * entry->normal);
    hit.collider = const_cast<Collider*>(this);
    return hit;
}

Bounds Collider::localBoxBounds(const Vec3& halfExtents) const {
    const Mat4 toWorld = transform().localToWorldMatrix();
    const Vec3 worldCenter = Vec3(toWorld * Vec4(center, 1));
    Vec3 extents{0, 0, 0};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            extents[row] += std::fabs(toWorld[column][row]) * halfExtents[column];
        }
    }
    return Bounds::fromCenterExtents(worldCenter, extents);
}

Vec3 Collider::worldAxisScale() const {
    const Mat4 toWorld = transform().localToWorldMatrix();
    return {glm::length(Vec3(toWorld[0])), glm::length(Vec3(toWorld[1])), glm::length(Vec3(toWorld[2]))};
}

} // namespace engine
