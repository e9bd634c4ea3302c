#pragma once

#include "src/progression/PersistableState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lanes {

// The ranges of the player record's values and the arithmetic that keeps them there: a stored
// record may have been edited by hand or written by a damaged build, and a counter of a long-lived
// record must never wrap around.
class RecordValues {
public:
    // Adds one to `counter`, staying at the largest 32-bit value once there.
    static void increment(std::int32_t& counter);
    // `counter` plus `amount`, held within 0 and the largest 32-bit value.
    static void add(std::int32_t& counter, std::int64_t amount);

    // Brings every value of a loaded record into its range: negative counters become 0, a best
    // position outside 1 to START_BEST_POSITION becomes START_BEST_POSITION (no best yet), a negative
    // tournament index becomes 0. Returns one line per corrected field, naming it with both values.
    static std::vector<std::string> clampLoaded(PersistableState& state);

    // Holds the tournament index within 0 and `leagueCount` (the index past the last league means
    // every league is won). Returns the correction's line, or the empty text when none was needed.
    static std::string clampTournamentIndex(PersistableState& state, int leagueCount);
};

} // namespace lanes
