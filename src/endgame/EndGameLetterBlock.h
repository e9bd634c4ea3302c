#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
class TextMesh;
} // namespace engine

namespace lanes {

// One typed letter of the bonus stage: a block that rides in the carried stack with its collider off
// and, once laid under the character's feet, carries it.
class EndGameLetterBlock : public engine::Component {
public:
    // A block has nothing to do per frame; a stack holds dozens of them.
    bool isPassive() const override { return true; }

    engine::Ref<engine::TextMesh> letterLabel;
    engine::Ref<engine::BoxCollider> blockCollider;
    // The letter the block shows.
    char32_t letter = U' ';

    // Stores the letter and puts it on the label, which stays hidden with the collider off for the
    // ride in the stack.
    void initialize(char32_t initLetter);
    // The block lies under the character: a light haptic, the laying sound, the collider on and its
    // letter shown.
    void placeBlock();
};

} // namespace lanes
