#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball of `radius` about `center`. Under uneven scaling it stays round, sized by the object's
// largest scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    // Centre and radius in world space.
    Vec3 worldCenter() const;
    float worldRadius() const;

    Bounds bounds() const override;
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance) const override;

protected:
    Vec4 shapeParameters() const override;
};

} // namespace engine
