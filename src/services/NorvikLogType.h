#pragma once

namespace lanes {

// The back ends a fan-out design event goes to; values combine as a bit set.
enum class NorvikLogType : int {
    GA = 1,
    Umeng = 2,
    Adjust = 4,
    Reyun = 8,
    Firebase = 16,
    NorvikSdk = 32,
};

constexpr NorvikLogType operator|(NorvikLogType a, NorvikLogType b) {
    return static_cast<NorvikLogType>(static_cast<int>(a) | static_cast<int>(b));
}

// True when `set` selects `flag`.
constexpr bool hasFlag(NorvikLogType set, NorvikLogType flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

} // namespace lanes
