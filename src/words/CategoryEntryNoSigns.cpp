/*
 * Formats a reduced answer for the logs, with EntryId naming the displayed answer behind it.
 */
#include "src/words/CategoryEntryNoSigns.h"

#include <fmt/format.h>

namespace lanes {

std::string CategoryEntryNoSigns::toString() const {
    return fmt::format("[CategoryEntryNoSigns: Id={0}, CategoryId={1}, EntryId={2}, Entry={3}]", Id,
                       CategoryId, EntryId, Entry);
}

} // namespace lanes
