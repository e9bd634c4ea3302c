#pragma once

#include <string_view>

namespace lanes {

// The result of a rewarded-video request, as the advert network reports it.
enum class NorvikVideoStatus : int {
    NONET = 0,   // no network
    NOREADY = 1, // no video loaded
    SUCCESS = 2, // watched to the reward
    FAIL = 3,    // failed to play
    CANCEL = 4,  // closed before the reward
    SHOW = 5,
    CLOSE = 6,
};

// The status's name ("SUCCESS" ...), as the log writes it.
constexpr std::string_view statusName(NorvikVideoStatus status) {
    switch (status) {
    case NorvikVideoStatus::NONET:
        return "NONET";
    case NorvikVideoStatus::NOREADY:
        return "NOREADY";
    case NorvikVideoStatus::SUCCESS:
        return "SUCCESS";
    case NorvikVideoStatus::FAIL:
        return "FAIL";
    case NorvikVideoStatus::CANCEL:
        return "CANCEL";
    case NorvikVideoStatus::SHOW:
        return "SHOW";
    case NorvikVideoStatus::CLOSE:
        return "CLOSE";
    }
    return "UNKNOWN";
}

} // namespace lanes
