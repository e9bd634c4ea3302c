#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lanes {

// The best position of a fresh record: "no best position yet". The game flow's START_BEST_POSITION
// is this same value.
inline constexpr std::int32_t START_BEST_POSITION = 1008;
// The skip boosters that claiming a doubled reward adds to the record. The game flow's
// DOUBLE_REWARD_SKIP_BOOSTER_AMOUNT is this same value.
inline constexpr std::int32_t DOUBLE_REWARD_SKIP_BOOSTER_AMOUNT = 2;

// All of the player's progress, stored as one compact JSON object whose keys are these field names
// in this order. Plain data: the game changes the fields in place and asks
// PersistableStateController to save.
struct PersistableState {
    std::string playerName = "Player";
    std::string lettersAvailable;
    std::int32_t diamonds = 0;
    std::string currentCharacter;
    std::vector<std::string> unlockedCharacters;
    std::int32_t bestPosition = START_BEST_POSITION;
    std::int32_t roundsStarted = 0;
    std::int32_t roundsCompleted = 0;
    std::int32_t wallsCompleted = 0;
    std::int32_t tournamentIndex = 0;
    bool hasNotificationOnStart = false;
    std::int32_t skipBoostersAmount = 0;
    std::int32_t endGamesStarted = 0;
    std::vector<std::string> oneTimeOfferCharactersShown;
    std::int32_t skipBoostersUsed = 0;
    std::int32_t oneTimeOffersShown = 0;

    bool operator==(const PersistableState&) const = default;
};

} // namespace lanes
