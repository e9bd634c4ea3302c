/*
 * Hands the stack over to the stage's character on contact. The trigger handler checks who touched
 * it, attaches the stack to that character, switches the trigger off so that it does not fire
 * again, sets the pose and then tells the EndGameController.
 */
#include "src/endgame/LetterBlockStack.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/endgame/EndGameController.h"
#include "src/race/Character.h"

namespace lanes {

void LetterBlockStack::awake() {
    stackCollider = engine::Ref<engine::Collider>(getComponent<engine::Collider>());
}

void LetterBlockStack::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Character")) {
        return;
    }
    EndGameController* controller = EndGameController::instance.get();
    if (controller == nullptr || !controller->isStageCharacter(other)) {
        return;
    }
    Character* character = other.gameObject().getComponent<Character>();
    if (character == nullptr) {
        return;
    }
    // The marker's pose is read first: it may ride along inside the stack.
    const engine::Vec3 pose =
        wantedOrientationInArms ? wantedOrientationInArms->localPosition() : engine::Vec3(0);
    const engine::Quat turn =
        wantedOrientationInArms ? wantedOrientationInArms->localRotation() : engine::Quat(1, 0, 0, 0);
    character->holdObject(transform(), HOLD_OFFSET);
    if (stackCollider) {
        stackCollider->setEnabled(false);
    }
    // Set after holdObject, so the marker's pose replaces the local pose that attaching left;
    // without a marker it is the zero position and no rotation.
    transform().setLocalPosition(pose);
    transform().setLocalRotation(turn);
    controller->pickUpLetterStack();
}

} // namespace lanes
