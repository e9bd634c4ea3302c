/*
 * Turns the text name of an unlock kind into its enum value by searching a fixed table. The match
 * is exact and case-sensitive, so "usecoins" gives no value.
 */
#include "src/progression/CharacterUnlockType.h"

#include <array>
#include <utility>

namespace lanes {

std::optional<CharacterUnlockType> characterUnlockTypeFromName(std::string_view name) {
    // The array's length is spelled out, so adding a row means raising it too.
    static constexpr std::array<std::pair<std::string_view, CharacterUnlockType>, 4> NAMES{{
        {"UnlockedFromStart", CharacterUnlockType::UnlockedFromStart},
        {"OneTimeOffer", CharacterUnlockType::OneTimeOffer},
        {"UseCoins", CharacterUnlockType::UseCoins},
        {"WatchVideo", CharacterUnlockType::WatchVideo},
    }};
    for (const auto& [text, type] : NAMES) {
        if (text == name) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace lanes
