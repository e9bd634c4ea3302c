#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lanes {

class PlatformWall;

// The trigger volume in front of a word wall: the first character to run into it is stopped at the
// wall, and the trigger then removes itself so that it fires only once.
class WallTrigger : public engine::Component {
public:
    // The wall this trigger stands in front of.
    engine::Ref<PlatformWall> platformWall;

    // A collider tagged "Character" entering: that character reaches the wall.
    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace lanes
