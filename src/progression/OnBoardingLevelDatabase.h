#pragma once

#include "src/progression/OnBoardingLevel.h"

#include <vector>

namespace lanes {

// A list of tutorial races, played in order, one per started race.
struct OnBoardingLevelDatabase {
    std::vector<OnBoardingLevel> levels;
};

} // namespace lanes
