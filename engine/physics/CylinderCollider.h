#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A solid cylinder about `center`: `radius` across, `height` long along the object's own x, y or z
// (`direction` 0, 1 or 2). Ray casts hit it exactly (flat caps, round side, stretched with the
// object's scale); overlaps use its world box like every other shape.
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Bounds bounds() const override;
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance) const override;

protected:
    Vec4 shapeParameters() const override;

private:
    Vec3 halfExtents() const;
};

} // namespace engine
