#include "src/race/AISticky.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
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
    if (!isAnswering || isPaused) {
        return;
    }
    answerTimer += engine::Time::deltaTime();
    if (answerTimer >= answerTime) {
        isAnswering = false;
        if (character) {
            character->wallCompleted();
        }
    }
}

void AISticky::tryStartAnswering() {
    const float ownProgress = character ? character->currentProgress() : 0;
    if (ownProgress <= playerProgress() + stickiness) {
        answerTime = engine::Random::range(minWaitTime, maxWaitTime);
        answerTimer = 0;
        isAnswering = true;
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
