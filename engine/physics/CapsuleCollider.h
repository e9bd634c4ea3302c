#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule about `center`: a cylinder of `radius` with half-spheres on both ends, `height` long
// in all along its axis. The axis is the object's own x, y or z (`direction` 0, 1 or 2). Its
// length scales with the object's scale along the axis, its radius with the larger of the other two.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    // The world-space centres of the two end spheres and the world radius.
    struct Segment {
        Vec3 a{0, 0, 0};
        Vec3 b{0, 0, 0};
        float radius = 0;
    };
    Segment worldSegment() const;

    Bounds bounds() const override;
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance) const override;

protected:
    Vec4 shapeParameters() const override;
};

} // namespace engine
