#include "src/presentation/AnimateToPosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "src/presentation/UiController.h"

#include <glm/geometric.hpp>

namespace lanes {

void AnimateToPosition::update() {
    if (arrived) {
        return;
    }
    engine::Transform& self = transform();
    self.setPosition(
        engine::Mathf::moveTowards(self.position(), targetPosition, SPEED * engine::Time::deltaTime()));
    if (glm::distance(self.position(), targetPosition) < ARRIVAL_DISTANCE) {
        // Destruction lands at the end of the frame; the flag keeps the letter from counting twice.
        arrived = true;
        if (UiController::instance) {
            UiController::instance->addToLetterCount();
        }
        engine::Destroy(&gameObject());
    }
}

} // namespace lanes
