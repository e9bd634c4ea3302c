#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace lanes {

// The pile of letter blocks waiting just past the finish line. The player's character picks it up
// on contact and carries it in its right hand, in the pose of `wantedOrientationInArms`.
class LetterBlockStack : public engine::Component {
public:
    // The hand holds the stack this far to the left along its own axes.
    static constexpr engine::Vec3 HOLD_OFFSET{-0.45f, 0, 0};

    // Marker whose local position and rotation give the stack's pose in the hand.
    engine::Ref<engine::Transform> wantedOrientationInArms;
    // The stack's own trigger, found when it wakes.
    engine::Ref<engine::Collider> stackCollider;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace lanes
