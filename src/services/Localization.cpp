/*
 * Looks a term up by scanning a small constant table for an exact, case-sensitive match;
 * `translate` falls back to the term itself with a warning, while `has` answers without logging.
 */
#include "src/services/Localization.h"

#include "engine/core/Log.h"

#include <array>
#include <utility>

namespace lanes {

namespace {

// The size in the type has to grow with each added row. Keys should be unique, because the scan
// stops at the first match.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> TERMS{{
    {"AD/NONET", "No internet connection. Please try again later."},
    {"AD/NOREADY", "No video is available right now. Please try again later."},
    {"AD/BREAK", "The video was interrupted, so there is no reward this time."},
    {"AD/INTERTIP", "An advert will play in a moment."},
}};

} // namespace

std::string Localization::translate(std::string_view term) {
    for (const auto& [key, text] : TERMS) {
        if (key == term) {
            return std::string(text);
        }
    }
    engine::Log::warning("Localization: no text for the term " + std::string(term));
    return std::string(term);
}

bool Localization::has(std::string_view term) {
    for (const auto& entry : TERMS) {
        if (entry.first == term) {
            return true;
        }
    }
    return false;
}

} // namespace lanes
