/*
 * Picks the opponents' behaviours for a race: the required one first, then random draws from a
 * shrinking list of candidates.
 */
#include "src/race/AIDatabase.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/race/AI.h"

#include <algorithm>
#include <fmt/format.h>

namespace lanes {

std::vector<engine::Template<AI>> AIDatabase::getRandomAIs(int aiCount) const {
    std::vector<engine::Template<AI>> result;
    if (requiredAi) {
        result.push_back(*requiredAi);
    } else {
        engine::Log::warning("The opponent behaviours have no required behaviour");
    }
    std::vector<AITemplate> candidates;
    for (const AITemplate& candidate : ais) {
        // Compares pointers, not contents: the required template is skipped only where the list
        // shares the same object.
        if (candidate && candidate != requiredAi) {
            candidates.push_back(candidate);
        }
    }
    while (static_cast<int>(result.size()) < aiCount && !candidates.empty()) {
        const int pick = engine::Random::range(0, static_cast<int>(candidates.size()));
        result.push_back(*candidates[pick]);
        // Removing the pick keeps this list entry from being drawn again. With 3 opponents and a
        // required behaviour, the loop draws at most two.
        candidates.erase(candidates.begin() + pick);
    }
    if (static_cast<int>(result.size()) < aiCount) {
        // Repeating a behaviour would do no harm, but the list is asset data that should be fixed.
        engine::Log::warning(fmt::format("The opponent behaviours hold {0} templates for {1} opponents",
                                         result.size(), aiCount));
    }
    return result;
}

} // namespace lanes
