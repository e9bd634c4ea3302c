/*
 * Formats a letter count for the logs; updateLookupTable prints each row it adds this way.
 */
#include "src/words/CategoryLetterLookup.h"

#include <fmt/format.h>

namespace lanes {

std::string CategoryLetterLookup::toString() const {
    return fmt::format("[CategoryLetterLookup: Id={0}, CategoryId={1}, Letter={2}, Count={3}]", Id,
                       CategoryId, Letter, Count);
}

} // namespace lanes
