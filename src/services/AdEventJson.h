#pragma once

#include "src/services/AdvertKind.h"

#include <string_view>

namespace lanes {

// Receives the advert network's impression and click notifications (one JSON object text with at
// least "AdSourceId", "From", "price_int" and "currency") and turns them into ad-revenue and ad-view
// events. Banner, interstitial and video impressions count once per show request; a null or empty
// text is ignored.
class AdEventJson {
public:
    // Adjust revenue (banner token) and APP_Ads_Show as "Banner", once per banner show request.
    static void BannerOnShow(std::string_view json);
    // Adjust revenue (interstitial token) and APP_Ads_Show, once per interstitial show request.
    static void InterstitialOnShow(std::string_view json);
    // Adjust revenue (rewarded-video token) and APP_Ads_Show, once per video show request.
    static void VideoOnShow(std::string_view json);
    // A revenue event without a token, every time; no APP_Ads_Show.
    static void SplashOnShow(std::string_view json);
    static void NativeOnShow(std::string_view json);
    // APP_Ads_Click, every time.
    static void BannerOnClick(std::string_view json);
    static void InterstitialOnClick(std::string_view json);
    static void VideoOnClick(std::string_view json);

    // Called each time the game asks to show an advert of `kind`: its next impression counts again.
    static void showRequested(AdvertKind kind);
    // Clears the once-per-request flags (tests).
    static void resetForTests();
};

} // namespace lanes
