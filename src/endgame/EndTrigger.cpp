/*
 * Calls startRunning when a collider tagged "Character" that the EndGameController recognises as
 * the stage's own enters the volume, and ignores other colliders.
 */
#include "src/endgame/EndTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/endgame/EndGameController.h"

namespace lanes {

void EndTrigger::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Character")) {
        return;
    }
    EndGameController* controller = EndGameController::instance.get();
    if (controller != nullptr && controller->isStageCharacter(other)) {
        controller->startRunning();
    }
}

} // namespace lanes
