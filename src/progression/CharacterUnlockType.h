#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lanes {

// How a skin becomes available to the player.
enum class CharacterUnlockType : std::int32_t {
    UnlockedFromStart = 0,
    OneTimeOffer = 1,
    UseCoins = 2,
    WatchVideo = 3,
};

// The kind named `name` ("UnlockedFromStart", "OneTimeOffer", "UseCoins", "WatchVideo"), or none.
std::optional<CharacterUnlockType> characterUnlockTypeFromName(std::string_view name);

} // namespace lanes
