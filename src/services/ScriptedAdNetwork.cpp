/*
 * Each show appends a copy of the current script to a pending queue, and update empties both
 * queues into the report calls. Changing a script therefore affects later shows only, and two
 * shows before one update deliver both scripts in full, one after the other. The show calls do not
 * look at the readiness flags.
 */
#include "src/services/ScriptedAdNetwork.h"

namespace lanes {

// The default video reports CLOSE before SUCCESS, so the code under test meets a reward that
// arrives after the closing.
ScriptedAdNetwork::ScriptedAdNetwork()
    : interstitialScript{NorvikIntersitialStatus::SHOW, NorvikIntersitialStatus::CLOSE},
      videoScript{NorvikVideoStatus::SHOW, NorvikVideoStatus::CLOSE, NorvikVideoStatus::SUCCESS},
      impressionJson(R"({"AdSourceId":"scripted","From":"scripted","price_int":"0.25","currency":"USD"})") {}

void ScriptedAdNetwork::loadInterstitial(std::string_view placement) {
    ++interstitialLoadCount;
    requestLog.push_back("load:" + std::string(placement));
}

bool ScriptedAdNetwork::isInterstitialReady(std::string_view) const {
    return interstitialReady;
}

void ScriptedAdNetwork::showInterstitial(std::string_view placement) {
    ++interstitialShowCount;
    requestLog.push_back("show:" + std::string(placement));
    pendingInterstitial.insert(pendingInterstitial.end(), interstitialScript.begin(),
                               interstitialScript.end());
}

void ScriptedAdNetwork::loadVideo(std::string_view placement) {
    ++videoLoadCount;
    requestLog.push_back("load:" + std::string(placement));
}

bool ScriptedAdNetwork::isVideoReady(std::string_view) const {
    return videoReady;
}

void ScriptedAdNetwork::showVideo(std::string_view placement) {
    ++videoShowCount;
    requestLog.push_back("show:" + std::string(placement));
    pendingVideo.insert(pendingVideo.end(), videoScript.begin(), videoScript.end());
}

void ScriptedAdNetwork::update(float) {
    // Taken out first: a report may lead to the next show, whose script waits for the next update.
    auto interstitialReports = std::move(pendingInterstitial);
    auto videoReports = std::move(pendingVideo);
    pendingInterstitial.clear();
    pendingVideo.clear();
    // Interstitial reports go out before video reports, whatever the order of the shows, and each
    // SHOW is preceded by its impression.
    for (NorvikIntersitialStatus status : interstitialReports) {
        if (status == NorvikIntersitialStatus::SHOW) {
            reportImpression(AdvertKind::Interstitial, impressionJson);
        }
        reportInterstitial(status);
    }
    for (NorvikVideoStatus status : videoReports) {
        if (status == NorvikVideoStatus::SHOW) {
            reportImpression(AdvertKind::RewardedVideo, impressionJson);
        }
        reportVideo(status);
    }
}

} // namespace lanes
