#pragma once

#include <string>

namespace lanes {

// How many reduced answers a category has that begin with a letter ("A" to "Z").
struct CategoryLetterLookup {
    int Id = 0;
    int CategoryId = 0;
    std::string Letter;
    int Count = 0;

    // "[CategoryLetterLookup: Id=…, CategoryId=…, Letter=…, Count=…]", as the maintenance logs print it.
    std::string toString() const;
};

} // namespace lanes
