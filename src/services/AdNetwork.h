#pragma once

#include "src/services/AdvertKind.h"
#include "src/services/NorvikIntersitialStatus.h"
#include "src/services/NorvikVideoStatus.h"

#include <functional>
#include <string>
#include <string_view>

namespace lanes {

// The advert network behind the advert manager: loads and shows interstitials and rewarded videos
// by placement and reports what happens through the callbacks below, which the advert manager sets.
// Reports arrive on the main thread, during `show...` or a later `update`.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Starts the network's SDK; called once by the advert manager's initialisation.
    virtual void initialize() {}
    // Whether the device can reach the advert servers.
    virtual bool isNetworkReachable() const = 0;

    // Starts loading an interstitial for `placement`.
    virtual void loadInterstitial(std::string_view placement) = 0;
    virtual bool isInterstitialReady(std::string_view placement) const = 0;
    // Shows the loaded interstitial; reports SHOW, then FAIL or CLOSE.
    virtual void showInterstitial(std::string_view placement) = 0;

    // Starts loading a rewarded video for `placement`.
    virtual void loadVideo(std::string_view placement) = 0;
    virtual bool isVideoReady(std::string_view placement) const = 0;
    // Shows the loaded video; reports SHOW, then CLOSE followed by SUCCESS or CANCEL, or FAIL.
    virtual void showVideo(std::string_view placement) = 0;

    // Advances the network by real (unscaled) time; called once per frame.
    virtual void update(float unscaledDeltaTime) { (void)unscaledDeltaTime; }

    // Set by the advert manager.
    std::function<void(NorvikIntersitialStatus)> onInterstitialStatus;
    std::function<void(NorvikVideoStatus)> onVideoStatus;
    // An impression or a click, with the network's JSON object text ("AdSourceId", "From",
    // "price_int", "currency").
    std::function<void(AdvertKind, const std::string&)> onImpression;
    std::function<void(AdvertKind, const std::string&)> onClick;

protected:
    void reportInterstitial(NorvikIntersitialStatus status) {
        if (onInterstitialStatus) {
            onInterstitialStatus(status);
        }
    }
    void reportVideo(NorvikVideoStatus status) {
        if (onVideoStatus) {
            onVideoStatus(status);
        }
    }
    void reportImpression(AdvertKind kind, const std::string& json) {
        if (onImpression) {
            onImpression(kind, json);
        }
    }
    void reportClick(AdvertKind kind, const std::string& json) {
        if (onClick) {
            onClick(kind, json);
        }
    }
};

} // namespace lanes
