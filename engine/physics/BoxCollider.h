#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` about `center` in the object's own space; it turns and scales with the object,
// and ray casts hit it exactly.
class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

    Bounds bounds() const override;
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance) const override;

protected:
    Vec4 shapeParameters() const override;
};

} // namespace engine
