#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {
class Transform;
} // namespace engine

namespace lanes {

// Keeps `lookAtDirection` (in the object's own axes) pointing at `target`, with the target's up as
// up, after every frame's updates. Without a target set it follows the main camera; with neither it
// does nothing.
class LookAt : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Vec3 lookAtDirection{0, 0, 1};

    void start() override;
    void lateUpdate() override;

private:
    engine::Transform* currentTarget() const;

    // Turns `lookAtDirection` onto forward.
    engine::Quat directionToForward{1, 0, 0, 0};
};

} // namespace lanes
