/*
 * Holds back the inherited wait at a wall until the player is near enough, repeating the test each
 * update.
 */
#include "src/race/AISticky.h"

#include "src/race/Character.h"
#include "src/race/RaceContext.h"

namespace lanes {

void AISticky::wallReached() {
    tryStartAnswering();
}

void AISticky::update() {
    if (isWaitingForPlayer) {
        tryStartAnswering();
    }
    countAnswer();
}

void AISticky::tryStartAnswering() {
    const float ownProgress = character ? character->currentProgress() : 0;
    // With stickiness 0.2 and the player at 0.5, the wait starts at a progress of up to 0.7.
    if (ownProgress <= playerProgress() + stickiness) {
        startAnswering();
        isWaitingForPlayer = false;
    } else {
        isWaitingForPlayer = true;
    }
}

float AISticky::playerProgress() const {
    const Character* player = RaceContext::player();
    return player != nullptr ? player->currentProgress() : 0;
}

} // namespace lanes
