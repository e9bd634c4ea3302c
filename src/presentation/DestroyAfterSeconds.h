#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace lanes {

// Removes its object `secondsToDestroy` seconds after it starts, unless the object is disabled
// first: then the countdown is dropped and the object stays.
class DestroyAfterSeconds : public engine::Component {
public:
    float secondsToDestroy = 2;

    void start() override;

private:
    engine::Routine destroyLater();
};

} // namespace lanes
