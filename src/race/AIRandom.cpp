/*
 * Starts the inherited wait at each wall and advances it every update.
 */
#include "src/race/AIRandom.h"

namespace lanes {

void AIRandom::wallReached() {
    startAnswering();
}

void AIRandom::update() {
    countAnswer();
}

} // namespace lanes
