#pragma once

#include <string>
#include <vector>

namespace lanes {

class DataService;

// A league's band of completion rates, in percent, both ends included.
struct CompletionBand {
    int min = 0;
    int max = 100;
};

// How many categories each start letter offers within each league's completion-rate band: a letter
// is playable in a band when a race can find its four categories there.
class PlayableCategories {
public:
    // A race asks for this many categories.
    static constexpr int MIN_CATEGORIES = 4;

    // The leagues' bands, easiest first: 60-100, 45-100, 30-90, 15-80, 0-70.
    static const std::vector<CompletionBand>& leagueBands();

    // counts[l][b]: the categories allowed with the l-th start letter in band b.
    static std::vector<std::vector<int>> count(DataService& service,
                                               const std::vector<CompletionBand>& bands);

    // The counts as a text table, one line per start letter; a count below MIN_CATEGORIES is marked "!".
    static std::string table(const std::vector<std::vector<int>>& counts,
                             const std::vector<CompletionBand>& bands);
};

} // namespace lanes
