#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/RayIntersection.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

class Rigidbody;

// A physics shape on a game object. Every fixed step the physics world reports new overlaps that
// involve a trigger through `onTriggerEnter` (see Physics); solid colliders are what ray casts
// find. Enabling, disabling and (de)activating the object take effect at the next fixed step.
// Colliders are plain data for the frame loop: they have no per-frame callbacks.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isPassive() const override { return true; }

    // A trigger reports overlaps and is passed through by ray casts (unless they ask for triggers).
    bool isTrigger = false;
    // Centre of the shape in the object's own space.
    Vec3 center{0, 0, 0};

    // The world-space box around the shape, from the object's current world transform.
    virtual Bounds bounds() const = 0;
    // Where a ray (`direction` of unit length) first enters the shape within `maxDistance`; nothing
    // when it misses or starts inside the shape. Ignores whether the collider is enabled.
    virtual std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                              float maxDistance) const = 0;

    // The Rigidbody on this object or the nearest ancestor with one, or nullptr.
    Rigidbody* attachedRigidbody() const;
    // Enabled, on an object active in the hierarchy, and not about to be destroyed: only such
    // colliders take part in overlaps and ray casts.
    bool participates() const {
        if (!isActiveAndEnabled() || isDestroyPending()) {
            return false;
        }
        // Most steps nothing in the scene is going, and the walk up the ancestors is skipped.
        return !gameObject().scene().hasObjectsBeingDestroyed() || noAncestorIsGoing();
    }
    // `bounds()`, recomputed only when the world pose, `center` or the shape's parameters changed
    // since the last call: most colliders of a scene never move.
    const Bounds& worldBounds() const {
        if (!boundsCached || transform().worldVersion() != boundsWorldVersion || center != boundsCenter ||
            shapeParameters() != boundsShape) {
            refreshBounds();
        }
        return boundsCache;
    }

protected:
    // The shape's own values that `bounds()` depends on besides `center` and the world pose (a
    // box's size, a sphere's radius ...), so that a change of them is seen.
    virtual Vec4 shapeParameters() const = 0;
    using LocalShapeTest = std::function<std::optional<RayEntry>(const Vec3& origin, const Vec3& direction)>;
    // Runs `test` in the object's own space (scale included) shifted by `center`, and turns its
    // answer back into a world-space hit on this collider. Objects scaled to nothing are never hit.
    std::optional<RaycastHit> raycastInLocalSpace(const Vec3& origin, const Vec3& direction,
                                                  float maxDistance, const LocalShapeTest& test) const;
    // The world-space box around a box of `halfExtents` about `center` in the object's own space.
    Bounds localBoxBounds(const Vec3& halfExtents) const;
    // World lengths of the object's three local unit axes.
    Vec3 worldAxisScale() const;

private:
    bool noAncestorIsGoing() const;
    void refreshBounds() const;

    std::uint64_t id;
    std::size_t registryIndex = 0;

    // What `worldBounds` last computed, and from what.
    mutable Bounds boundsCache;
    mutable std::uint64_t boundsWorldVersion = 0;
    mutable Vec3 boundsCenter{0, 0, 0};
    mutable Vec4 boundsShape{0, 0, 0, 0};
    mutable bool boundsCached = false;

    friend class Physics;
};

} // namespace engine
