/*
 * Keeps the record's numbers in range, both while they grow and after loading. Additions saturate
 * instead of wrapping, and the clamp functions share clampField, which replaces a bad value and
 * notes the change in a line of text. They change the record in memory only; saving it is left to
 * the caller.
 */
#include "src/progression/RecordValues.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace lanes {
namespace {

constexpr std::int32_t LARGEST = std::numeric_limits<std::int32_t>::max();

void clampField(std::vector<std::string>& corrections, const char* name, std::int32_t& value,
                std::int32_t low, std::int32_t high, std::int32_t replacement) {
    if (value < low || value > high) {
        // Formatted before the assignment, since the line has to show the old value.
        corrections.push_back(fmt::format("{0} was {1}, now {2}", name, value, replacement));
        value = replacement;
    }
}

} // namespace

void RecordValues::increment(std::int32_t& counter) {
    add(counter, 1);
}

void RecordValues::add(std::int32_t& counter, std::int64_t amount) {
    // The sum is formed in 64 bits and narrowed only after clamping: 2147483647 plus 1 stays
    // 2147483647, and 3 plus -5 gives 0.
    counter = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{counter} + amount, 0, LARGEST));
}

std::vector<std::string> RecordValues::clampLoaded(PersistableState& state) {
    std::vector<std::string> corrections;
    const auto counter = [&](const char* name, std::int32_t& value) {
        // No 32-bit value exceeds LARGEST, so this corrects negative values only.
        clampField(corrections, name, value, 0, LARGEST, 0);
    };
    counter("diamonds", state.diamonds);
    counter("roundsStarted", state.roundsStarted);
    counter("roundsCompleted", state.roundsCompleted);
    counter("wallsCompleted", state.wallsCompleted);
    counter("tournamentIndex", state.tournamentIndex);
    counter("skipBoostersAmount", state.skipBoostersAmount);
    counter("endGamesStarted", state.endGamesStarted);
    counter("skipBoostersUsed", state.skipBoostersUsed);
    counter("oneTimeOffersShown", state.oneTimeOffersShown);
    clampField(corrections, "bestPosition", state.bestPosition, 1, START_BEST_POSITION, START_BEST_POSITION);
    return corrections;
}

std::string RecordValues::clampTournamentIndex(PersistableState& state, int leagueCount) {
    std::vector<std::string> corrections;
    // The replacement is the nearest bound: with 3 leagues, 7 becomes 3 and -2 becomes 0. A
    // negative league count is treated as 0, because std::clamp needs its low bound not to exceed
    // the high one.
    clampField(corrections, "tournamentIndex", state.tournamentIndex, 0, std::max(leagueCount, 0),
               std::clamp(state.tournamentIndex, 0, std::max(leagueCount, 0)));
    return corrections.empty() ? std::string() : corrections.front();
}

} // namespace lanes
