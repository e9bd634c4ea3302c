#pragma once

#include <string>

namespace lanes {

// One word category, as stored in the table of the same name. A negative `Id` marks a category made
// up at run time by a debug override; it has no rows in the database.
struct Category {
    int Id = 0;
    std::string Title;
    std::string CategoryDescription;
    std::string Tag;

    // "[Category: Id=…, Title=…, CategoryDescription=…, Tag=…]", as the maintenance logs print it.
    std::string toString() const;
};

} // namespace lanes
