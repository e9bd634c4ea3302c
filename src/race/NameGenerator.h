#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lanes {

// The opponents' names.
class NameGenerator {
public:
    static const std::array<std::string_view, 202> names;

    // A name drawn uniformly from `names`; two opponents of one race may share one.
    static std::string getRandomName();
};

} // namespace lanes
