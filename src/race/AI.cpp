/*
 * Pauses and resumes an opponent by stopping its character and later restoring its earlier
 * movement.
 */
#include "src/race/AI.h"

#include "src/race/Character.h"

namespace lanes {

void AI::setCharacter(Character& newCharacter) {
    character = engine::Ref<Character>(newCharacter);
}

void AI::pause() {
    // A second pause would otherwise store the stopped state, and resume() would leave the
    // character standing.
    if (isPaused) {
        return;
    }
    isPaused = true;
    if (character) {
        previousMoveState = character->isMoving();
        character->setIsMoving(false);
    }
}

void AI::resume() {
    if (!isPaused) {
        return;
    }
    isPaused = false;
    if (character) {
        character->setIsMoving(previousMoveState);
    }
}

} // namespace lanes
