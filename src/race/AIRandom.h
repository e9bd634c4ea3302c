#pragma once

#include "src/race/WaitingAI.h"

namespace lanes {

// An opponent that stands a random time, uniform in [minWaitTime, maxWaitTime], at every wall.
class AIRandom : public WaitingAI {
public:
    // Draws the wait for this wall and starts counting.
    void wallReached() override;
    // Counts the wait (not while paused) and opens the wall when it is over.
    void update() override;
};

} // namespace lanes
