#pragma once

#include "src/services/AdNetwork.h"
#include "src/services/NorvikIntersitialStatus.h"
#include "src/services/NorvikVideoPlace.h"
#include "src/services/NorvikVideoStatus.h"
#include "src/services/NoticePanelPresenter.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace lanes {

// The game's advert requests: interstitials and rewarded videos through the advert network, the
// audio pause while one plays, and loading the next advert. Each status of a showing is handled at
// most once; a repeated or stray report is refused with an error log and reaches nobody. A
// process-wide singleton created on first use.
class NorvikAdManager {
public:
    using InterstitialCallback = std::function<void(NorvikIntersitialStatus)>;
    using VideoCallback = std::function<void(NorvikVideoStatus)>;

    static constexpr std::string_view LAUNCH_COUNT_KEY = "Norvik_LAUNCH_COUNT";
    // Seconds after initialisation before the first rewarded video is loaded.
    static constexpr float VIDEO_LOAD_DELAY_SECONDS = 2.0f;

    // The one advert manager, with the desktop house adverts until another network is set.
    static NorvikAdManager& Instance();
    // Drops the manager (its network and panels with it); the next access makes a fresh one (tests).
    static void resetForTests();
    ~NorvikAdManager();

    // Uses `network` for every advert from now on.
    void setNetwork(std::shared_ptr<AdNetwork> network);
    AdNetwork& network();
    // Uses `panel` for the notice before interstitials (default a headless one made on first use).
    void setNoticePanel(std::shared_ptr<NoticePanelPresenter> panel);
    NoticePanelPresenter& noticePanel();

    // Wired by the app to the mixer: called with true when an advert starts playing, false after.
    std::function<void(bool paused)> audioPauseHook;

    // Once per process: counts the launch, starts the network, loads an interstitial, and a
    // rewarded video VIDEO_LOAD_DELAY_SECONDS later.
    void initialize();
    bool initialized() const { return isInitialized; }
    // Advances the delayed load, the network and the notice panel by real time; once per frame.
    void update(float unscaledDeltaTime);

    // Shows an interstitial for `interId`; `callback` receives FAIL or CLOSE, never SHOW: FAIL at
    // once when none is ready.
    void ShowInterstitial(InterstitialCallback callback, std::string_view interId);
    // Shows a rewarded video; `callback` receives each status, ending with SUCCESS, CANCEL or FAIL,
    // or at once NOREADY (network reachable) or NONET when none is ready.
    void ShowVideo(const NorvikVideoPlace& place, VideoCallback callback);

    bool isShowingInterstitial() const { return interstitial.has_value(); }
    bool isShowingVideo() const { return video.has_value(); }
    // Whether the last rewarded video was watched to its reward.
    bool wasRewarded() const { return videoRewarded; }

private:
    template <class Status, class Callback> struct Showing {
        int id;
        std::string placement;
        Callback callback;
        std::set<Status> handled;
    };

    NorvikAdManager() = default;
    void wire(AdNetwork& network);
    void noticeClosed(int showingId);
    void showInterstitialNow();
    void handleInterstitialStatus(NorvikIntersitialStatus status);
    void handleVideoStatus(NorvikVideoStatus status);
    void handleImpression(AdvertKind kind, const std::string& json);
    void handleClick(AdvertKind kind, const std::string& json);
    void loadVideoIfReachable();
    void pauseAudio();
    void resumeAudio();

    std::shared_ptr<AdNetwork> adNetwork;
    std::shared_ptr<NoticePanelPresenter> notice;
    bool isInitialized = false;
    std::optional<float> videoLoadIn;
    bool audioPaused = false;
    bool videoRewarded = false;
    int showingCounter = 0;
    std::optional<Showing<NorvikIntersitialStatus, InterstitialCallback>> interstitial;
    std::optional<Showing<NorvikVideoStatus, VideoCallback>> video;
    nlohmann::ordered_json videoImpression;
};

} // namespace lanes
