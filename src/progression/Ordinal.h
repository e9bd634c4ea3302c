#pragma once

#include <fmt/format.h>
#include <string>

namespace lanes {

// A place as the game writes it: "1st", "2nd", "3rd", and the number with "th" for every other one.
inline std::string ordinal(int number) {
    switch (number) {
    case 1:
        return "1st";
    case 2:
        return "2nd";
    case 3:
        return "3rd";
    default:
        return fmt::format("{0}th", number);
    }
}

} // namespace lanes
