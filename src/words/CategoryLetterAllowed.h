#pragma once

#include <string>

namespace lanes {

// A rule that a category may be played with a start letter, with its completion rate in percent.
// The database stores the rate as a number (the queries compare it with real bounds); the record
// carries its text form, as the debug listing prints it.
struct CategoryLetterAllowed {
    int Id = 0;
    int CategoryId = 0;
    std::string Letter;
    std::string CompletionRate;

    // "[CategoryLetterAllowed: Id=…, CategoryId=…, Letter=…, CompletionRate=…]".
    std::string toString() const;
};

} // namespace lanes
