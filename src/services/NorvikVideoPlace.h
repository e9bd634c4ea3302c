#pragma once

#include <string>

namespace lanes {

// Where a rewarded video was asked for: the names of its click, show and reward.
struct NorvikVideoPlace {
    std::string ClickPlace;
    std::string ShowPlace;
    std::string RewardPlace;
};

} // namespace lanes
