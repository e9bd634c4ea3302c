#pragma once

#include <cstdint>
#include <vector>

namespace lanes {

// One tutorial race: its categories in wall order, and a start letter for each pass through the list.
struct OnBoardingLevel {
    std::vector<std::int32_t> categoryIds;
    std::vector<char> startLetters;
};

} // namespace lanes
