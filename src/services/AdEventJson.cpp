/*
 * Turns advert notifications into revenue and analytics calls. Banner, interstitial and video
 * impressions pass through showOnce(), which shares one flag per kind with showRequested(): the
 * first impression sets it, and the next request clears it. Splash and native impressions report
 * revenue with no flag, and clicks go straight to the analytics manager. The flags are plain
 * process-wide variables without locking, so calls belong on one thread.
 */
#include "src/services/AdEventJson.h"

#include "engine/core/Log.h"
#include "src/services/AdjustEvents.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/ServicesConfig.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace lanes {

namespace {

bool bannerShown = false;
bool interstitialShown = false;
bool videoShown = false;

std::optional<nlohmann::ordered_json> parse(std::string_view text) {
    // Empty text is dropped silently; only text that is present but unusable earns the warning
    // below.
    if (text.empty()) {
        return std::nullopt;
    }
    // The false argument turns parse exceptions off, so malformed text comes back as a discarded
    // value. Valid JSON that is not an object, such as an array, is refused too, because the
    // readers below look up keys.
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::warning("AdEventJson: advert notification is not a JSON object; ignored");
        return std::nullopt;
    }
    return json;
}

// "price_int" arrives as a number or as a decimal text, depending on the network.
double price(const nlohmann::ordered_json& adSource) {
    auto found = adSource.find("price_int");
    if (found == adSource.end()) {
        return 0.0;
    }
    if (found->is_number()) {
        return found->get<double>();
    }
    if (found->is_string()) {
        const std::string& text = found->get_ref<const std::string&>();
        double value = 0.0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must fill the whole text: "12.5" gives 12.5, but "12.5 USD" or "" falls
        // through to 0. from_chars ignores the locale, so the decimal separator is a point on
        // every device.
        if (error == std::errc() && end == text.data() + text.size()) {
            return value;
        }
    }
    return 0.0;
}

std::string currency(const nlohmann::ordered_json& adSource) {
    auto found = adSource.find("currency");
    return found != adSource.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// An empty event name skips the configuration lookup and sends the revenue with an empty token. A
// missing price or currency does not stop the report; it goes out as 0 or as empty text.
void revenue(const nlohmann::ordered_json& adSource, std::string_view eventName) {
    NorvikAnalyticsManager::DesignEvent_ECPM(
        price(adSource), currency(adSource),
        eventName.empty() ? std::string() : ServicesConfig::current().adjustEventToken(eventName));
}

// Reports one impression unless this show request has already reported one.
void showOnce(std::string_view text, bool& shown, std::string_view revenueEvent,
              std::optional<std::string> come, std::optional<std::string> adType) {
    auto adSource = parse(text);
    // Parsing comes before the flag is touched, so a malformed notification does not use up the
    // request's single impression and a valid one after it still counts.
    if (!adSource || shown) {
        return;
    }
    // Set ahead of the two reports, so a repeat arriving while they run already counts as a
    // duplicate.
    shown = true;
    revenue(*adSource, revenueEvent);
    NorvikAnalyticsManager::Instance().APPAdsShow(*adSource, std::move(come), std::move(adType));
}

void click(std::string_view text, std::optional<std::string> come, std::optional<std::string> adType) {
    if (auto adSource = parse(text)) {
        NorvikAnalyticsManager::Instance().APPAdsClick(*adSource, std::move(come), std::move(adType));
    }
}

} // namespace

void AdEventJson::BannerOnShow(std::string_view json) {
    showOnce(json, bannerShown, AdjustEvents::BANNER_REVENUE, "Banner", "Banner");
}

void AdEventJson::InterstitialOnShow(std::string_view json) {
    showOnce(json, interstitialShown, AdjustEvents::INTERSTITIAL_REVENUE, std::nullopt, std::nullopt);
}

void AdEventJson::VideoOnShow(std::string_view json) {
    showOnce(json, videoShown, AdjustEvents::VIDEO_REVENUE, std::nullopt, std::nullopt);
}

// Keeps no flag, so two notifications for one advert give two revenue events.
void AdEventJson::SplashOnShow(std::string_view json) {
    if (auto adSource = parse(json)) {
        revenue(*adSource, "");
    }
}

void AdEventJson::NativeOnShow(std::string_view json) {
    SplashOnShow(json);
}

void AdEventJson::BannerOnClick(std::string_view json) {
    click(json, "Banner", "Banner");
}

void AdEventJson::InterstitialOnClick(std::string_view json) {
    click(json, std::nullopt, std::nullopt);
}

void AdEventJson::VideoOnClick(std::string_view json) {
    click(json, std::nullopt, std::nullopt);
}

// Must run before each new show. Two banner impressions after one request report once; without
// another request, later banner impressions stay ignored. The flags start out false, so the very
// first impression counts even with no request.
void AdEventJson::showRequested(AdvertKind kind) {
    switch (kind) {
    case AdvertKind::Banner:
        bannerShown = false;
        break;
    case AdvertKind::Interstitial:
        interstitialShown = false;
        break;
    case AdvertKind::RewardedVideo:
        videoShown = false;
        break;
    // These kinds have no flag to clear, as their impressions are not limited per request.
    case AdvertKind::Native:
    case AdvertKind::Splash:
        break;
    }
}

void AdEventJson::resetForTests() {
    bannerShown = false;
    interstitialShown = false;
    videoShown = false;
}

} // namespace lanes
