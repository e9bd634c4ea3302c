#pragma once

#include "engine/math/Vec.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <limits>
#include <optional>

namespace engine {

class Collider;

// Whether a ray cast stops at trigger volumes.
enum class QueryTriggerInteraction { Ignore, Collide };

// The physics world: every collider of every loaded scene, trigger detection once per fixed step
// and ray casts.
//
// Trigger detection compares the world boxes (`Collider::worldBounds`) of the colliders that take
// part (`Collider::participates`) and looks at the pairs in which at least one is a trigger. When
// such a pair starts to overlap, `onTriggerEnter(other collider)` is called on every active and
// enabled component of both objects (and of the object holding a collider's Rigidbody, when that is
// an ancestor). A pair calls back once when its overlap begins; it can begin again only after the
// two have separated or one of them stopped taking part for a step. Colliders of one object or of
// one Rigidbody never pair. The receivers filter by tag themselves ("Character").
class Physics {
public:
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr int ALL_LAYERS = ~0;
    // Every layer but IGNORE_RAYCAST_LAYER.
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);

    // The nearest collider on a layer of `layerMask` that the ray from `origin` along `direction`
    // enters within `maxDistance`, or nothing. Colliders the ray starts inside are not hit, and
    // trigger volumes are passed through unless `triggers` is Collide. Boxes, spheres, capsules and
    // cylinders are hit exactly, turned and scaled with their objects.
    static std::optional<RaycastHit>
    raycast(const Vec3& origin, const Vec3& direction,
            float maxDistance = std::numeric_limits<float>::infinity(),
            int layerMask = DEFAULT_RAYCAST_LAYERS,
            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // One fixed step of trigger detection: finds the overlaps that began since the last step and
    // calls back for them, in the order in which their colliders were created.
    static void simulateStep();
    // Registers `simulateStep` as a fixed-step hook of the engine loop; call once at boot (and
    // again after EngineLoop::clearHooks).
    static void attachToEngineLoop();
    // Forgets the overlaps in progress, so that every overlap counts as beginning at the next step.
    static void reset();

    // Pairs found overlapping at the last step.
    static std::size_t overlapCount();
    // Colliders that exist, taking part or not.
    static std::size_t colliderCount();

private:
    static void add(Collider& collider);
    static void remove(Collider& collider);

    friend class Collider;
};

} // namespace engine
