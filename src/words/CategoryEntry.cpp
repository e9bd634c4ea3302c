/*
 * Formats an answer as one bracketed log line, its text unquoted.
 */
#include "src/words/CategoryEntry.h"

#include <fmt/format.h>

namespace lanes {

std::string CategoryEntry::toString() const {
    return fmt::format("[CategoryEntry: Id={0}, CategoryId={1}, Entry={2}]", Id, CategoryId, Entry);
}

} // namespace lanes
