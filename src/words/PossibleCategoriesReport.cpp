/*
 * Turns letter rules into report lines: sorts them by letter, drops sparsely covered start
 * letters, then walks the rest once, opening a group at each change of letter. The rows are taken
 * by value, so the caller's list keeps its order and content.
 */
#include "src/words/PossibleCategoriesReport.h"

#include "src/words/CategoryController.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

namespace lanes {

std::vector<std::string> PossibleCategoriesReport::lines(std::vector<CategoryLetterAllowed> rows,
                                                         bool simple) {
    // Stable, so that within a letter the rules keep the database's row order.
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const CategoryLetterAllowed& a, const CategoryLetterAllowed& b) { return a.Letter < b.Letter; });

    for (char startLetter : CategoryController::letters) {
        const std::string letter(1, startLetter);
        const auto ofLetter =
            std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return row.Letter == letter; });
        // A letter with 3 rules is dropped and one with 4 stays, so the totals below count only
        // the letters that remain.
        if (ofLetter <= 3) {
            std::erase_if(rows, [&](const auto& row) { return row.Letter == letter; });
        }
    }

    std::vector<std::string> lines;
    std::set<int> uniqueCategories;
    int letterCount = 0;
    const CategoryLetterAllowed* previous = nullptr;
    for (const CategoryLetterAllowed& row : rows) {
        // Sorting has put equal letters side by side, so each letter gets exactly one heading.
        if (previous == nullptr || previous->Letter != row.Letter) {
            const auto ofLetter = std::count_if(rows.begin(), rows.end(),
                                                [&](const auto& r) { return r.Letter == row.Letter; });
            lines.push_back(fmt::format("-- {0} -- {1} categories --", row.Letter, ofLetter));
            ++letterCount;
        }
        // A category allowed for several letters counts once in the total.
        uniqueCategories.insert(row.CategoryId);
        if (!simple) {
            lines.push_back(fmt::format("{0}: {1}%", row.CategoryId, row.CompletionRate));
        }
        // Pointing into rows is valid because the vector no longer changes during this loop.
        previous = &row;
    }
    // Written even when no rows remain, with both totals 0.
    lines.push_back(fmt::format("-- {0} letters found -- {1} unique categories --", letterCount,
                                uniqueCategories.size()));
    return lines;
}

} // namespace lanes
