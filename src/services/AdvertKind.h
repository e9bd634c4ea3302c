#pragma once

namespace lanes {

// The kinds of advert the network serves.
enum class AdvertKind {
    Banner,
    Interstitial,
    RewardedVideo,
    Native,
    Splash,
};

} // namespace lanes
