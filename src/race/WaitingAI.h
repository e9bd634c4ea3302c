#pragma once

#include "src/race/AI.h"

namespace lanes {

// The wait that both kinds of opponent take at a wall: drawn uniformly from [minWaitTime,
// maxWaitTime], counted by frame time while not paused, and ended by opening the wall.
class WaitingAI : public AI {
public:
    float minWaitTime = 8;
    float maxWaitTime = 15;
    // The wait drawn for the current wall and the time waited so far.
    float answerTime = 0;
    float answerTimer = 0;
    bool isAnswering = false;

protected:
    // Draws the wait for this wall and starts counting.
    void startAnswering();
    // Counts this frame of a running wait (nothing while paused) and opens the wall once it is over.
    void countAnswer();
};

} // namespace lanes
