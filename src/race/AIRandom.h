#pragma once

#include "src/race/AI.h"

namespace lanes {

// An opponent that stands a random time, uniform in [minWaitTime, maxWaitTime], at every wall.
class AIRandom : public AI {
public:
    float minWaitTime = 8;
    float maxWaitTime = 15;
    // The wait drawn for the current wall and the time waited so far.
    float answerTime = 0;
    float answerTimer = 0;
    bool isAnswering = false;

    // Draws the wait for this wall and starts counting.
    void wallReached() override;
    // Counts the wait (not while paused) and opens the wall when it is over.
    void update() override;
};

} // namespace lanes
