#pragma once

#include <string>

namespace lanes {

// An answer reduced for matching: only the ASCII letters and digits of its `CategoryEntry`,
// upper-cased ("ICECREAM"); `EntryId` points back at the displayed form.
struct CategoryEntryNoSigns {
    int Id = 0;
    int CategoryId = 0;
    int EntryId = 0;
    std::string Entry;

    // "[CategoryEntryNoSigns: Id=…, CategoryId=…, EntryId=…, Entry=…]", as the maintenance logs print it.
    std::string toString() const;
};

} // namespace lanes
