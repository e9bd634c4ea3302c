/*
 * Counts the categories on offer for each start letter and completion-rate band, and lays the
 * counts out as text. count queries the service once per letter and band; table then pairs rows
 * with letters and columns with bands purely by position, so both need the same bands in the same
 * order.
 */
#include "src/words/PlayableCategories.h"

#include "src/words/CategoryController.h"
#include "src/words/DataService.h"

#include <fmt/format.h>

namespace lanes {

const std::vector<CompletionBand>& PlayableCategories::leagueBands() {
    // These mirror the leagues' bands in assets/config; the build warns when one leaves a letter short.
    static const std::vector<CompletionBand> bands = {{60, 100}, {45, 100}, {30, 90}, {15, 80}, {0, 70}};
    return bands;
}

std::vector<std::vector<int>> PlayableCategories::count(DataService& service,
                                                        const std::vector<CompletionBand>& bands) {
    std::vector<std::vector<int>> counts;
    for (char letter : CategoryController::letters) {
        auto& row = counts.emplace_back();
        for (const CompletionBand& band : bands) {
            const auto allowed = service.getCategoryAllowed(letter, static_cast<float>(band.min),
                                                            static_cast<float>(band.max));
            row.push_back(static_cast<int>(allowed.size()));
        }
    }
    return counts;
}

std::string PlayableCategories::table(const std::vector<std::vector<int>>& counts,
                                      const std::vector<CompletionBand>& bands) {
    std::string text = "letter";
    for (const CompletionBand& band : bands) {
        text += fmt::format(" {:>8}", fmt::format("{}-{}", band.min, band.max));
    }
    text += '\n';
    // The second bound keeps surplus rows from indexing past the letters.
    for (std::size_t l = 0; l < counts.size() && l < CategoryController::letters.size(); ++l) {
        text += fmt::format("{:<6}", CategoryController::letters[l]);
        for (int n : counts[l]) {
            // The mark is joined on before padding, so it takes part in the width of 8 and columns
            // stay aligned: 3 becomes "3!" after six spaces, while 4 stays unmarked.
            text += fmt::format(" {:>8}", fmt::format("{}{}", n, n < MIN_CATEGORIES ? "!" : ""));
        }
        text += '\n';
    }
    return text;
}

} // namespace lanes
