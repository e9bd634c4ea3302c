/*
 * Tests and edits constraint bits; a combined constraint counts as set only when all its bits are.
 */
#include "engine/physics/Rigidbody.h"

namespace engine {

bool Rigidbody::freezeRotation() const {
    return hasConstraint(RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::setFreezeRotation(bool freeze) {
    // Bits outside FreezePosition are dropped first, so position freezes survive either call.
    const RigidbodyConstraints position = constraints & RigidbodyConstraints::FreezePosition;
    constraints = freeze ? position | RigidbodyConstraints::FreezeRotation : position;
}

bool Rigidbody::hasConstraint(RigidbodyConstraints constraint) const {
    return (constraints & constraint) == constraint;
}

} // namespace engine
