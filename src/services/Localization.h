#pragma once

#include <string>
#include <string_view>

namespace lanes {

// The advert messages' term table: a term ("AD/NONET" ...) to the English text shown to the player.
class Localization {
public:
    // The text of `term`; an unknown term is shown as itself, with a warning.
    static std::string translate(std::string_view term);
    // Whether the table has `term`.
    static bool has(std::string_view term);
};

} // namespace lanes
