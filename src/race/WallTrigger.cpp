#include "src/race/WallTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"

namespace lanes {

void WallTrigger::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Character") || isDestroyPending()) {
        return;
    }
    // The body collider may sit on a child of the racer.
    Character* character = other.gameObject().getComponentInParent<Character>();
    if (character == nullptr || !platformWall) {
        return;
    }
    character->wallReached(*platformWall);
    engine::Destroy(this);
}

} // namespace lanes
