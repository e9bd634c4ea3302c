/*
 * Turns an object in each late update by combining two rotations: one that start() works out once
 * from the chosen local direction, and a fresh one towards the current goal.
 */
#include "src/presentation/LookAt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

namespace lanes {

void LookAt::start() {
    const float length = glm::length(lookAtDirection);
    // A zero direction falls back to forward, which avoids dividing by zero and leaves the
    // correction without any turn.
    const engine::Vec3 direction = length > 0 ? lookAtDirection / length : engine::Vec3(0, 0, 1);
    directionToForward = engine::Quat(direction, engine::Vec3(0, 0, 1));
}

void LookAt::lateUpdate() {
    engine::Transform* goal = currentTarget();
    if (goal == nullptr) {
        return;
    }
    const engine::Vec3 towards = goal->position() - transform().position();
    if (glm::length(towards) <= 0) {
        return;
    }
    // The right-hand rotation applies first.
    transform().setRotation(engine::Rotation::lookRotation(towards, goal->up()) * directionToForward);
}

engine::Transform* LookAt::currentTarget() const {
    if (target) {
        return target.get();
    }
    engine::Camera* camera = engine::Camera::main();
    return camera != nullptr ? &camera->transform() : nullptr;
}

} // namespace lanes
