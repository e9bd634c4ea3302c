#pragma once

#include <string>

namespace lanes {

// One accepted answer of a category in the form the game shows and records ("Ice cream").
struct CategoryEntry {
    int Id = 0;
    int CategoryId = 0;
    std::string Entry;

    // "[CategoryEntry: Id=…, CategoryId=…, Entry=…]", as the maintenance logs print it.
    std::string toString() const;
};

} // namespace lanes
