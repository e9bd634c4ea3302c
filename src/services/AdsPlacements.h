#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lanes {

// Advert placements: the names the advert network knows, and the five placement identifiers that
// the video buttons keep (from the services configuration; empty when not configured).
class AdsPlacements {
public:
    static constexpr std::string_view INTERSTITIAL_PLACEMENT = "GliderIV";
    static constexpr std::string_view REWARDED_VIDEO_PLACEMENT = "GliderRV";
    static constexpr std::string_view BANNER_PLACEMENT = "GliderBN";
    static constexpr std::string_view NATIVE_PLACEMENT = "GliderNA";
    static constexpr std::string_view SPLASH_PLACEMENT = "GliderSP";

    // The configuration names of the identifiers, as read from services.json or the environment.
    static constexpr std::array<std::string_view, 5> IDENTIFIER_NAMES = {
        "INTERSTITIAL", "DOUBLE_REWARD", "NEXT_STAGE", "ONE_TIME_OFFER", "SKIP_THE_GATE"};

    // The configured identifiers; the buttons keep them without sending them anywhere.
    static std::string INTERSTITIAL();
    static std::string DOUBLE_REWARD();
    static std::string NEXT_STAGE();
    static std::string ONE_TIME_OFFER();
    static std::string SKIP_THE_GATE();
};

} // namespace lanes
