#pragma once

#include <array>
#include <string_view>

namespace lanes {

// The names of the attribution events that go to Adjust by token. Each name has a token in the
// services configuration; the analytics files record the name, never the token.
class AdjustEvents {
public:
    static constexpr std::string_view FIRST_START = "first_start";
    static constexpr std::string_view FIRST_FINISH = "first_finish";
    static constexpr std::string_view LEVEL_FINISH = "level_finish";
    static constexpr std::string_view LEVEL_FINISH_SECOND = "level_finish_second";
    static constexpr std::string_view LEVEL_MILESTONE = "level_milestone";
    static constexpr std::string_view TEN_LEVELS = "ten_levels";
    static constexpr std::string_view RATING = "rating";
    static constexpr std::string_view BANNER_REVENUE = "banner_revenue";
    static constexpr std::string_view INTERSTITIAL_REVENUE = "interstitial_revenue";
    static constexpr std::string_view VIDEO_REVENUE = "video_revenue";

    static constexpr std::array<std::string_view, 10> ALL = {
        FIRST_START, FIRST_FINISH, LEVEL_FINISH,   LEVEL_FINISH_SECOND,  LEVEL_MILESTONE,
        TEN_LEVELS,  RATING,       BANNER_REVENUE, INTERSTITIAL_REVENUE, VIDEO_REVENUE};
};

} // namespace lanes
