#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lanes {

class Character;

// The behaviour that drives a computer opponent. It lives as a child of its character, is told when
// the character reaches a wall and later opens the wall for it with Character::wallCompleted(), as if
// it had answered. A behaviour can be paused (the character stops where it is) and resumed.
class AI : public engine::Component {
public:
    // The character driven.
    engine::Ref<Character> character;
    bool isPaused = false;
    // Whether the character was running when the pause began.
    bool previousMoveState = false;

    void setCharacter(Character& newCharacter);
    // Stops the character and freezes the behaviour's wait; nothing when already paused.
    void pause();
    // Lets the character run again if it ran before the pause; nothing unless paused.
    void resume();
    // The character stands at a wall: the behaviour starts its wait.
    virtual void wallReached() = 0;
};

} // namespace lanes
