/*
 * Formats a letter rule for listings, printing the completion rate as the text it already is.
 */
#include "src/words/CategoryLetterAllowed.h"

#include <fmt/format.h>

namespace lanes {

std::string CategoryLetterAllowed::toString() const {
    return fmt::format("[CategoryLetterAllowed: Id={0}, CategoryId={1}, Letter={2}, CompletionRate={3}]", Id,
                       CategoryId, Letter, CompletionRate);
}

} // namespace lanes
