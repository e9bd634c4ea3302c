/*
 * Runs interstitials and rewarded videos over a replaceable AdNetwork and answers the requests
 * through callbacks. A show request stores a showing with its callback, the network reports
 * statuses through the hooks set in `wire`, and the handlers pause or resume audio, clear the
 * showing at its outcome, answer the caller and load the next advert. `initialize` starts the
 * first loads, and `update` has to be called regularly to drive the delayed video load, the
 * network and the notice. The two formats keep separate showings but share the audio pause flag.
 */
#include "src/services/NorvikAdManager.h"

#include "engine/core/Log.h"
#include "engine/storage/SecurePrefs.h"
#include "src/services/AdEventJson.h"
#include "src/services/AdsPlacements.h"
#include "src/services/HeadlessNoticePanel.h"
#include "src/services/HouseAdNetwork.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/NorvikUtils.h"
#include "src/services/StaticOnlineParams.h"

#include <fmt/format.h>

namespace lanes {

namespace {

std::unique_ptr<NorvikAdManager>& instanceSlot() {
    static std::unique_ptr<NorvikAdManager> instance;
    return instance;
}

// Frame times summed in floats miss a decimal delay by a hair; a countdown this close has run out.
constexpr float COUNTDOWN_TOLERANCE = 1e-5f;

// Logs a status that came twice or without a showing; the handlers then ignore it.
template <class Status> void refuse(Status status) {
    engine::Log::error("NorvikVideo:禁止多次回调！" + std::string(statusName(status)));
}

} // namespace

NorvikAdManager& NorvikAdManager::Instance() {
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new NorvikAdManager());
    }
    return *instance;
}

void NorvikAdManager::resetForTests() {
    instanceSlot().reset();
}

NorvikAdManager::~NorvikAdManager() {
    // A network kept alive elsewhere (a test's) must not call back into a manager that is gone.
    if (adNetwork) {
        adNetwork->onInterstitialStatus = nullptr;
        adNetwork->onVideoStatus = nullptr;
        adNetwork->onImpression = nullptr;
        adNetwork->onClick = nullptr;
    }
}

void NorvikAdManager::setNetwork(std::shared_ptr<AdNetwork> network) {
    // The old network may live on with another owner, so it is unhooked before it is replaced.
    // Passing the same network again also works, as `wire` sets the hooks anew.
    if (adNetwork) {
        adNetwork->onInterstitialStatus = nullptr;
        adNetwork->onVideoStatus = nullptr;
        adNetwork->onImpression = nullptr;
        adNetwork->onClick = nullptr;
    }
    adNetwork = std::move(network);
    if (adNetwork) {
        wire(*adNetwork);
    }
}

AdNetwork& NorvikAdManager::network() {
    if (!adNetwork) {
        // Goes through `setNetwork` so that the default network is wired too; otherwise its
        // statuses would not arrive here.
        setNetwork(std::make_shared<HouseAdNetwork>());
    }
    return *adNetwork;
}

void NorvikAdManager::setNoticePanel(std::shared_ptr<NoticePanelPresenter> panel) {
    notice = std::move(panel);
}

NoticePanelPresenter& NorvikAdManager::noticePanel() {
    if (!notice) {
        notice = std::make_shared<HeadlessNoticePanel>();
    }
    return *notice;
}

// The hooks capture `this`, so they have to be cleared before the manager goes away.
void NorvikAdManager::wire(AdNetwork& network) {
    network.onInterstitialStatus = [this](NorvikIntersitialStatus status) {
        handleInterstitialStatus(status);
    };
    network.onVideoStatus = [this](NorvikVideoStatus status) { handleVideoStatus(status); };
    network.onImpression = [this](AdvertKind kind, const std::string& json) { handleImpression(kind, json); };
    network.onClick = [this](AdvertKind kind, const std::string& json) { handleClick(kind, json); };
}

void NorvikAdManager::initialize() {
    // A second call would count another launch and restart the video delay.
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    const std::string launchKey(LAUNCH_COUNT_KEY);
    // With nothing stored the default 0 makes the first launch number 1.
    const int launches = engine::SecurePrefs::getInt(launchKey, 0) + 1;
    engine::SecurePrefs::setInt(launchKey, launches);
    engine::Log::info(fmt::format("Adverts: launch {0}", launches));
    network().initialize();
    network().loadInterstitial(AdsPlacements::INTERSTITIAL_PLACEMENT);
    // The first video load waits for this delay, which `update` counts down.
    videoLoadIn = VIDEO_LOAD_DELAY_SECONDS;
}

void NorvikAdManager::update(float unscaledDeltaTime) {
    if (videoLoadIn) {
        *videoLoadIn -= unscaledDeltaTime;
        if (*videoLoadIn <= COUNTDOWN_TOLERANCE) {
            // Emptied first, so the delayed load is started once and not again on the next frame.
            videoLoadIn.reset();
            loadVideoIfReachable();
        }
    }
    network().update(unscaledDeltaTime);
    // Tested directly, because `noticePanel()` would create a panel just to update it.
    if (notice) {
        notice->update(unscaledDeltaTime);
    }
}

void NorvikAdManager::ShowInterstitial(InterstitialCallback callback, std::string_view interId) {
    AdEventJson::showRequested(AdvertKind::Interstitial);
    // The new request gets its FAIL without touching `interstitial`, so the showing under way
    // keeps its own callback.
    if (interstitial) {
        engine::Log::warning("Adverts: an interstitial is already being shown; the new request fails");
        if (callback) {
            callback(NorvikIntersitialStatus::FAIL);
        }
        return;
    }
    if (!network().isInterstitialReady(interId)) {
        if (callback) {
            callback(NorvikIntersitialStatus::FAIL);
        }
        // The caller has had its answer; this load is for a later request.
        network().loadInterstitial(interId);
        return;
    }
    // The showing has to be stored before the network is asked to show: HouseAdNetwork reports
    // SHOW from inside `showInterstitial`, and a status without a showing is refused.
    interstitial.emplace(Showing<NorvikIntersitialStatus, InterstitialCallback>{
        ++showingCounter, std::string(interId), std::move(callback), {}});
    if (NorvikUtils::On(StaticOnlineParams::InterTip)) {
        // The panel may outlive this manager (a test reset); the id finds out whether it still matters.
        const int showingId = interstitial->id;
        noticePanel().show([showingId] { NorvikAdManager::Instance().noticeClosed(showingId); });
        return;
    }
    showInterstitialNow();
}

void NorvikAdManager::noticeClosed(int showingId) {
    // If the notice of showing 3 closes when showing 4 is current, the ids differ and nothing is
    // shown.
    if (interstitial && interstitial->id == showingId) {
        showInterstitialNow();
    }
}

// Needs `interstitial` to be set; `ShowInterstitial` has just filled it and `noticeClosed` checks
// it.
void NorvikAdManager::showInterstitialNow() {
    if (network().isInterstitialReady(interstitial->placement)) {
        network().showInterstitial(interstitial->placement);
        return;
    }
    // The advert went away while the notice was up: the game still gets its answer.
    auto finished = std::move(*interstitial);
    // Cleared before the callback runs, so a callback that asks for another interstitial is not
    // turned away as a second showing.
    interstitial.reset();
    if (finished.callback) {
        finished.callback(NorvikIntersitialStatus::FAIL);
    }
    network().loadInterstitial(finished.placement);
}

void NorvikAdManager::handleInterstitialStatus(NorvikIntersitialStatus status) {
    // A status counts once per showing, and one that comes after the showing has ended is refused
    // as well.
    if (!interstitial || interstitial->handled.contains(status)) {
        refuse(status);
        return;
    }
    interstitial->handled.insert(status);
    // SHOW affects the audio and is not passed to the callback, unlike the SHOW of a video.
    if (status == NorvikIntersitialStatus::SHOW) {
        pauseAudio();
        return;
    }
    // FAIL and CLOSE both end the showing, so the game continues exactly once.
    resumeAudio();
    auto finished = std::move(*interstitial);
    interstitial.reset();
    if (finished.callback) {
        finished.callback(status);
    }
    // Uses the moved-out placement, because the callback may have started a new showing in
    // `interstitial`.
    network().loadInterstitial(finished.placement);
}

void NorvikAdManager::ShowVideo(const NorvikVideoPlace& place, VideoCallback callback) {
    AdEventJson::showRequested(AdvertKind::RewardedVideo);
    videoRewarded = false;
    NorvikAnalyticsManager& analytics = NorvikAnalyticsManager::Instance();
    // A `ClickPlace` of "Shop" gives "ShopRewardButton" and "ShopReward". Both events go out
    // before the readiness check, so they also count presses that find no video.
    analytics.AdEvent(place.ClickPlace + "RewardButton", "", place.ClickPlace + "Reward", "Reward");
    analytics.DesignEvent("Ad", "click", place.ClickPlace);

    // The network is asked for this fixed placement; the caller's place is used for the analytics.
    const std::string_view placement = AdsPlacements::REWARDED_VIDEO_PLACEMENT;
    if (video) {
        engine::Log::warning(
            "Adverts: a rewarded video is already being shown; the new request finds none ready");
        if (callback) {
            callback(NorvikVideoStatus::NOREADY);
        }
        return;
    }
    if (network().isVideoReady(placement)) {
        video.emplace(Showing<NorvikVideoStatus, VideoCallback>{
            ++showingCounter, std::string(placement), std::move(callback), {}});
        // Emptied before the show, because HouseAdNetwork reports its impression from inside
        // `showVideo`; clearing later would lose it, and not clearing could credit the previous
        // video's data.
        videoImpression = nlohmann::ordered_json::object();
        network().showVideo(placement);
        return;
    }
    // The reason is read before the callback runs and decides which message NVRewardAd can show.
    const NorvikVideoStatus status =
        network().isNetworkReachable() ? NorvikVideoStatus::NOREADY : NorvikVideoStatus::NONET;
    if (callback) {
        callback(status);
    }
    loadVideoIfReachable();
}

// A house video closed early reports SHOW, CLOSE and CANCEL. The caller hears all three; the audio
// pauses at SHOW and resumes at CLOSE, and CANCEL ends the showing.
void NorvikAdManager::handleVideoStatus(NorvikVideoStatus status) {
    if (!video || video->handled.contains(status)) {
        refuse(status);
        return;
    }
    video->handled.insert(status);
    switch (status) {
    case NorvikVideoStatus::SHOW:
        pauseAudio();
        break;
    case NorvikVideoStatus::CLOSE:
        resumeAudio();
        break;
    case NorvikVideoStatus::SUCCESS:
        videoRewarded = true;
        // Sends the JSON kept from this showing's impression, or an empty object when no usable
        // one arrived.
        NorvikAnalyticsManager::Instance().AppAdsReward(videoImpression);
        break;
    default:
        break;
    }
    // These two are progress, so the showing stays in place to receive its outcome.
    if (status == NorvikVideoStatus::SHOW || status == NorvikVideoStatus::CLOSE) {
        if (video->callback) {
            video->callback(status);
        }
        return;
    }
    // Every other status is the outcome: the showing ends, so the caller hears exactly one. A
    // network that pays out before it closes must not leave the game's audio paused.
    resumeAudio();
    auto finished = std::move(*video);
    // Cleared before the callback, so the caller may ask for the next video from inside it.
    video.reset();
    if (finished.callback) {
        finished.callback(status);
    }
    loadVideoIfReachable();
}

void NorvikAdManager::handleImpression(AdvertKind kind, const std::string& json) {
    switch (kind) {
    case AdvertKind::Banner:
        AdEventJson::BannerOnShow(json);
        break;
    case AdvertKind::Interstitial:
        AdEventJson::InterstitialOnShow(json);
        break;
    case AdvertKind::RewardedVideo: {
        // Parsed without exceptions. Text that is not a JSON object leaves `videoImpression` as it
        // was, while the raw text is still passed on below.
        auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
        if (video && !parsed.is_discarded() && parsed.is_object()) {
            videoImpression = std::move(parsed);
        }
        AdEventJson::VideoOnShow(json);
        break;
    }
    case AdvertKind::Native:
        AdEventJson::NativeOnShow(json);
        break;
    case AdvertKind::Splash:
        AdEventJson::SplashOnShow(json);
        break;
    }
}

void NorvikAdManager::handleClick(AdvertKind kind, const std::string& json) {
    switch (kind) {
    case AdvertKind::Banner:
        AdEventJson::BannerOnClick(json);
        break;
    case AdvertKind::Interstitial:
        AdEventJson::InterstitialOnClick(json);
        break;
    case AdvertKind::RewardedVideo:
        AdEventJson::VideoOnClick(json);
        break;
    case AdvertKind::Native:
    case AdvertKind::Splash:
        break;
    }
}

// Offline nothing is requested; the next try comes with a later request that finds no video, or
// after a finished showing.
void NorvikAdManager::loadVideoIfReachable() {
    if (network().isNetworkReachable()) {
        network().loadVideo(AdsPlacements::REWARDED_VIDEO_PLACEMENT);
    }
}

void NorvikAdManager::pauseAudio() {
    // The flag follows the state even when no hook is set.
    if (!audioPaused) {
        audioPaused = true;
        if (audioPauseHook) {
            audioPauseHook(true);
        }
    }
}

void NorvikAdManager::resumeAudio() {
    // The hook runs on a change of state: CLOSE followed by SUCCESS calls this twice, but the hook
    // hears `false` once.
    if (audioPaused) {
        audioPaused = false;
        if (audioPauseHook) {
            audioPauseHook(false);
        }
    }
}

} // namespace lanes
