/*
 * Plays out an advert network with countdowns. A load marks a slot as requested and starts its
 * timer, `update` runs the timers down, and a show call empties the ready slot, starts playback
 * and reports the impression and SHOW. Playback ends in `finish`, reached from `update` when the
 * time is up or from `closeEarly`. The interstitial and the video have separate slots but share
 * `playing`, so one advert plays at a time.
 */
#include "src/services/HouseAdNetwork.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace lanes {

namespace {

// Frame times summed in floats miss a decimal length by a hair; a countdown this close has run out.
constexpr float COUNTDOWN_TOLERANCE = 1e-5f;

} // namespace

HouseAdNetwork::HouseAdNetwork() : HouseAdNetwork(Settings{}) {}

HouseAdNetwork::HouseAdNetwork(Settings networkSettings) : settings(networkSettings) {}

// A slot that is loading or ready is left alone, so a repeated load does not restart its
// countdown.
void HouseAdNetwork::load(Slot& slot) {
    if (!networkReachable || slot.requested) {
        return;
    }
    slot.requested = true;
    slot.secondsLeft = settings.loadSeconds;
}

void HouseAdNetwork::loadInterstitial(std::string_view) {
    load(interstitial);
}

bool HouseAdNetwork::isInterstitialReady(std::string_view) const {
    return interstitial.ready();
}

void HouseAdNetwork::showInterstitial(std::string_view placement) {
    if (!interstitial.ready() || playing) {
        reportInterstitial(NorvikIntersitialStatus::FAIL);
        return;
    }
    // The slot is used up, so the next interstitial needs a new load, which may run while this one
    // plays.
    interstitial = {};
    start(AdvertKind::Interstitial, placement, settings.interstitialSeconds);
    reportImpression(AdvertKind::Interstitial, impressionJson(placement));
    reportInterstitial(NorvikIntersitialStatus::SHOW);
}

void HouseAdNetwork::loadVideo(std::string_view) {
    load(video);
}

bool HouseAdNetwork::isVideoReady(std::string_view) const {
    return video.ready();
}

void HouseAdNetwork::showVideo(std::string_view placement) {
    if (!video.ready() || playing) {
        reportVideo(NorvikVideoStatus::FAIL);
        return;
    }
    video = {};
    start(AdvertKind::RewardedVideo, placement, settings.videoSeconds);
    // Goes out at the start, ahead of any SUCCESS, because NorvikAdManager keeps this JSON for the
    // reward event.
    reportImpression(AdvertKind::RewardedVideo, impressionJson(placement));
    reportVideo(NorvikVideoStatus::SHOW);
}

void HouseAdNetwork::start(AdvertKind kind, std::string_view placement, float lengthSeconds) {
    playing = Playing{kind, std::string(placement), lengthSeconds};
    engine::Log::info(fmt::format("House advert: {0} for {1} s",
                                  kind == AdvertKind::Interstitial ? "interstitial" : "rewarded video",
                                  lengthSeconds));
    if (view) {
        view->advertStarted(kind, lengthSeconds);
    }
}

void HouseAdNetwork::update(float unscaledDeltaTime) {
    for (Slot* slot : {&interstitial, &video}) {
        if (slot->requested && slot->secondsLeft > 0) {
            slot->secondsLeft -= unscaledDeltaTime;
            if (slot->secondsLeft <= COUNTDOWN_TOLERANCE) {
                // Set to exactly 0, because `ready` tests for `secondsLeft <= 0`; a remainder of
                // 0.000004 would otherwise keep the slot loading for another frame.
                slot->secondsLeft = 0;
            }
        }
    }
    if (playing) {
        playing->secondsLeft -= unscaledDeltaTime;
        if (playing->secondsLeft <= COUNTDOWN_TOLERANCE) {
            finish(true);
        }
    }
}

std::optional<AdvertKind> HouseAdNetwork::showingKind() const {
    return playing ? std::optional<AdvertKind>(playing->kind) : std::nullopt;
}

float HouseAdNetwork::remainingSeconds() const {
    return playing ? std::max(playing->secondsLeft, 0.0f) : 0.0f;
}

void HouseAdNetwork::closeEarly() {
    if (playing) {
        finish(false);
    }
}

void HouseAdNetwork::finish(bool watchedToEnd) {
    const AdvertKind kind = playing->kind;
    // Cleared before anything is reported, since a status callback may ask for the next advert,
    // which fails while `playing` is set.
    playing.reset();
    if (view) {
        view->advertEnded(watchedToEnd);
    }
    if (kind == AdvertKind::Interstitial) {
        reportInterstitial(NorvikIntersitialStatus::CLOSE);
        return;
    }
    // CLOSE has to come before the outcome: NorvikAdManager ends its showing on SUCCESS or CANCEL
    // and would refuse a CLOSE after that.
    reportVideo(NorvikVideoStatus::CLOSE);
    reportVideo(watchedToEnd ? NorvikVideoStatus::SUCCESS : NorvikVideoStatus::CANCEL);
}

std::string HouseAdNetwork::impressionJson(std::string_view placement) const {
    // House adverts earn nothing; the impression still goes through the same reporting path.
    return nlohmann::json{
        {"AdSourceId", "house"}, {"From", placement}, {"price_int", "0"}, {"currency", "USD"}}
        .dump();
}

} // namespace lanes
