#pragma once

#include <string_view>

namespace lanes {

// The result of an interstitial request. The game's callback only ever receives FAIL or CLOSE.
enum class NorvikIntersitialStatus : int {
    SHOW = 0,
    FAIL = 1,
    CLOSE = 2,
};

// The status's name ("CLOSE" ...), as the log writes it.
constexpr std::string_view statusName(NorvikIntersitialStatus status) {
    switch (status) {
    case NorvikIntersitialStatus::SHOW:
        return "SHOW";
    case NorvikIntersitialStatus::FAIL:
        return "FAIL";
    case NorvikIntersitialStatus::CLOSE:
        return "CLOSE";
    }
    return "UNKNOWN";
}

} // namespace lanes
