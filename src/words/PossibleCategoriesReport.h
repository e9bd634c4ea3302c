#pragma once

#include "src/words/CategoryLetterAllowed.h"

#include <string>
#include <vector>

namespace lanes {

// The listing of the debug command checkPossibleCategories: the letter rules of a completion-rate
// band grouped by letter, leaving out start letters with 3 rules or fewer.
class PossibleCategoriesReport {
public:
    // The lines the command logs for these rules (as fetched for the band): per letter
    // "-- {letter} -- {n} categories --", unless `simple` one "{id}: {rate}%" line per rule, and
    // finally "-- {letters} letters found -- {ids} unique categories --".
    static std::vector<std::string> lines(std::vector<CategoryLetterAllowed> rows, bool simple);
};

} // namespace lanes
