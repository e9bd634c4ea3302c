#pragma once

#include "src/services/AdNetwork.h"

#include <string>
#include <vector>

namespace lanes {

// An advert network for tests and scripted runs: readiness and reachability are set by the test,
// and each show plays a script of reports, delivered at the next `update` (the way a real SDK
// answers a frame or more later). Loads are only counted.
class ScriptedAdNetwork : public AdNetwork {
public:
    ScriptedAdNetwork();

    void setInterstitialReady(bool ready) { interstitialReady = ready; }
    void setVideoReady(bool ready) { videoReady = ready; }
    void setNetworkReachable(bool reachable) { networkReachable = reachable; }
    // The reports of every following interstitial show (default SHOW, CLOSE).
    void setInterstitialScript(std::vector<NorvikIntersitialStatus> script) {
        interstitialScript = std::move(script);
    }
    // The reports of every following video show (default SHOW, CLOSE, SUCCESS).
    void setVideoScript(std::vector<NorvikVideoStatus> script) { videoScript = std::move(script); }
    // The JSON text of the impression sent with each SHOW.
    void setImpressionJson(std::string json) { impressionJson = std::move(json); }

    // Sends a report at once, outside any script (stray or repeated reports).
    void reportInterstitialNow(NorvikIntersitialStatus status) { reportInterstitial(status); }
    void reportVideoNow(NorvikVideoStatus status) { reportVideo(status); }
    // Sends a click notification at once.
    void clickNow(AdvertKind kind) { reportClick(kind, impressionJson); }

    bool isNetworkReachable() const override { return networkReachable; }
    void loadInterstitial(std::string_view placement) override;
    bool isInterstitialReady(std::string_view placement) const override;
    void showInterstitial(std::string_view placement) override;
    void loadVideo(std::string_view placement) override;
    bool isVideoReady(std::string_view placement) const override;
    void showVideo(std::string_view placement) override;
    // Delivers the reports of the shows made since the last update.
    void update(float unscaledDeltaTime) override;

    int interstitialLoads() const { return interstitialLoadCount; }
    int videoLoads() const { return videoLoadCount; }
    int interstitialShows() const { return interstitialShowCount; }
    int videoShows() const { return videoShowCount; }
    // Placements of every load and show, in order, as "load:GliderIV", "show:GliderRV" ...
    const std::vector<std::string>& requests() const { return requestLog; }

private:
    bool interstitialReady = false;
    bool videoReady = false;
    bool networkReachable = true;
    std::vector<NorvikIntersitialStatus> interstitialScript;
    std::vector<NorvikVideoStatus> videoScript;
    std::string impressionJson;
    std::vector<NorvikIntersitialStatus> pendingInterstitial;
    std::vector<NorvikVideoStatus> pendingVideo;
    int interstitialLoadCount = 0;
    int videoLoadCount = 0;
    int interstitialShowCount = 0;
    int videoShowCount = 0;
    std::vector<std::string> requestLog;
};

} // namespace lanes
