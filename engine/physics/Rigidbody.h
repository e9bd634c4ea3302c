#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

#include <cstdint>

namespace engine {

// Axes a body may not move along or turn about; combine with `|`.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint32_t>(a)) &
           RigidbodyConstraints::FreezeAll;
}

// The physical body of an object and its child colliders, which count as one body (they never
// report overlaps with each other). The game moves its bodies by script, so the values here are
// data that scripts and the renderer read; nothing integrates them.
class Rigidbody : public Component {
public:
    bool isPassive() const override { return true; }

    // Moved only by scripts, never pushed by contacts.
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;
    Vec3 velocity{0, 0, 0};
    // Radians per second about each world axis.
    Vec3 angularVelocity{0, 0, 0};
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // True when turning is frozen about all three axes.
    bool freezeRotation() const;
    // Freezes or frees turning about all three axes, keeping the position constraints.
    void setFreezeRotation(bool freeze);
    bool hasConstraint(RigidbodyConstraints constraint) const;
};

} // namespace engine
