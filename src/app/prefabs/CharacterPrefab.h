#pragma once

#include "engine/core/Template.h"

namespace engine {
class Transform;
} // namespace engine

namespace lanes {

class Character;

// The racing character: a kinematic body with a capsule tagged "Character", the floating name, the
// player's marker arrow and the speed-boost particles. The skin model is added by
// Character::initialize.
class CharacterPrefab {
public:
    // Builds one character under `parent`.
    static Character& build(engine::Transform* parent);
    // The template the game flow makes its racers from.
    static engine::Template<Character> characterTemplate();
};

} // namespace lanes
