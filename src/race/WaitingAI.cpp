/*
 * Times an opponent's stop at a wall with a random wait, then completes the wall for its
 * character.
 */
#include "src/race/WaitingAI.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "src/race/Character.h"

namespace lanes {

void WaitingAI::startAnswering() {
    answerTime = engine::Random::range(minWaitTime, maxWaitTime);
    answerTimer = 0;
    isAnswering = true;
}

void WaitingAI::countAnswer() {
    if (!isAnswering || isPaused) {
        return;
    }
    answerTimer += engine::Time::deltaTime();
    if (answerTimer >= answerTime) {
        // Cleared before wallCompleted, so a wait started during that call would keep running.
        isAnswering = false;
        if (character) {
            character->wallCompleted();
        }
    }
}

} // namespace lanes
