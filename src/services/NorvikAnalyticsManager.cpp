/*
 * Turns the game's analytics calls into events for the services and the publisher, and keeps the
 * small state this needs in the encrypted preferences. A design event is joined into one text,
 * optionally checked against a once-only marker, then passed to each back end selected in the log
 * type. Publisher events are built as a name with JSON values and go out through Volcano, which
 * drops them with an error log while no back end is installed. Init installs the local one, so it
 * has to run before the first publisher event. AdEvent stores an advert context that the later
 * advert events read back.
 */
#include "src/services/NorvikAnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "engine/storage/SecurePrefs.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/AnalyticsServices.h"
#include "src/services/JsonlAnalyticsBackend.h"
#include "src/services/NorvikAdjustAttribution.h"
#include "src/services/NorvikAdjustFinder.h"
#include "src/services/ServicesConfig.h"

#include <fmt/format.h>
#include <memory>

namespace lanes {

namespace {

// The function-local static is built on first call, so access does not depend on the
// initialisation order of other globals.
std::unique_ptr<NorvikAnalyticsManager>& instanceSlot() {
    static std::unique_ptr<NorvikAnalyticsManager> instance;
    return instance;
}

// Umeng limits an event name to fewer than 40 characters; count characters, not UTF-8 bytes.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. For example, the two
        // bytes C3 A9 count once: C3 & C0 is C0, while A9 & C0 is 80.
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

const char* configured(bool present) {
    return present ? "configured" : "not configured";
}

std::string storedText(std::string_view key) {
    return engine::SecurePrefs::getString(std::string(key), "");
}

} // namespace

NorvikAnalyticsManager& NorvikAnalyticsManager::Instance() {
    auto& instance = instanceSlot();
    if (!instance) {
        // The constructor is private, so std::make_unique could not call it.
        instance.reset(new NorvikAnalyticsManager());
    }
    return *instance;
}

void NorvikAnalyticsManager::resetForTests() {
    // References obtained from Instance() dangle after this. The installed back ends and the
    // stored once-only markers are left as they are.
    instanceSlot().reset();
}

void NorvikAnalyticsManager::Init() {
    if (isInitialized) {
        return;
    }
    // Set before the work below, so a nested or repeated call returns at once and the local back
    // end is not added again.
    isInitialized = true;
    const ServicesConfig& config = ServicesConfig::current();
    // Local back ends first, so that the services below have somewhere to write.
    AnalyticsBackends::add(std::make_shared<JsonlAnalyticsBackend>(engine::Paths::dataDir() / "analytics"));

    // Only whether a credential is present is logged, never the credential.
    engine::Log::info(fmt::format("Umeng: online configuration loaded (app key {0})",
                                  configured(!config.umengAppKey.empty())));
    // GameAnalytics counts as configured only when both its game key and its secret key are
    // present.
    engine::Log::info(fmt::format(
        "GameAnalytics: initialised, build {0} (keys {1})", ServicesConfig::applicationVersion(),
        configured(!config.gameAnalyticsGameKey.empty() && !config.gameAnalyticsSecretKey.empty())));
    engine::Log::info(fmt::format("Adjust: started, environment production (app token {0}, app secret {1})",
                                  configured(!config.adjustAppToken.empty()),
                                  configured(!config.adjustAppSecret.empty())));
}

std::string NorvikAnalyticsManager::GetString(std::string_view sort, std::string_view type,
                                              std::string_view position, std::string_view extra) {
    // An empty extra adds no trailing colon: "Ad", "impression", "Shop" give "Ad:impression:Shop",
    // and an extra of "x" gives "Ad:impression:Shop:x".
    if (extra.empty()) {
        return fmt::format("{0}:{1}:{2}", sort, type, position);
    }
    return fmt::format("{0}:{1}:{2}:{3}", sort, type, position, extra);
}

void NorvikAnalyticsManager::DesignEvent(std::string_view sort, std::string_view type,
                                         std::string_view position, bool onlyFirst, std::string_view extra) {
    // The button impressions go to the publisher whatever the back ends and the once-only marker say.
    if (sort == "Ad" && type == "impression") {
        // For position "Shop" the publisher gets the name "ShopRewardButton"; the interstitial
        // case below gives "ShopButton".
        AppFunShow(std::string(position) + "RewardButton");
    }
    if (sort == "Interstitial") {
        AppFunShow(std::string(position) + "Button");
    }
    const std::string text = GetString(sort, type, position, extra);
    if (onlyFirst) {
        // The whole joined text is the marker key, so the same event with a different extra is
        // counted separately. Only the key's presence matters, not its value, and one marker
        // covers all the selected back ends.
        if (engine::SecurePrefs::hasKey(text)) {
            engine::Log::info(text + "  not first ");
            return;
        }
        engine::SecurePrefs::setInt(text, 1);
    }
    // Adjust events are identified by token and go through AdjustLogEventToken, so selecting
    // Adjust here only writes a log entry.
    if (hasFlag(_logType, NorvikLogType::Adjust)) {
        engine::Log::error("Adjust dont have DesignEvent");
    }
    if (hasFlag(_logType, NorvikLogType::GA) && !text.empty()) {
        AnalyticsServices::gameAnalyticsDesign(text);
    }
    if (hasFlag(_logType, NorvikLogType::NorvikSdk)) {
        // The parts are tested one by one because the joined text contains its colons even when
        // all of them are empty.
        if (sort.empty() || type.empty() || position.empty()) {
            engine::Log::error(fmt::format("Error sort={0} type={1} position={2}", sort, type, position));
            return;
        }
        NorvikEventLog(sort, type, position, extra);
    }
    if (hasFlag(_logType, NorvikLogType::Umeng) && !text.empty()) {
        // The limit applies to the joined text, colons and extra included: 39 characters are sent,
        // 40 are logged as an error and not sent.
        if (characterCount(text) >= 40) {
            engine::Log::error("Error Umeng str.Length>=40");
        } else {
            AnalyticsServices::umengEvent(text, "");
        }
    }
}

void NorvikAnalyticsManager::AdjustLogEventToken(std::string_view _eventToken, bool onlyFirst) {
    // Checked before the marker is touched, so an empty token leaves no key in the preferences.
    if (_eventToken.empty()) {
        return;
    }
    if (onlyFirst) {
        // The prefix keeps these markers apart from those of design events, which use the bare
        // event text. Token "abc" is stored as "AdjustLogEventToken_abc".
        const std::string key = std::string(adjustLogEventTokenStr) + std::string(_eventToken);
        if (engine::SecurePrefs::hasKey(key)) {
            return;
        }
        engine::SecurePrefs::setInt(key, 1);
    }
    AnalyticsServices::adjustEvent(_eventToken);
}

void NorvikAnalyticsManager::DesignEvent_ECPM(double ecpm, std::string_view currency,
                                              std::string_view eventToken) {
    AnalyticsServices::adjustRevenue(eventToken, ecpm, currency);
}

void NorvikAnalyticsManager::AppFunShow(std::string_view name, std::string_view extras) {
    VolcanoReYunJson json{"App_Fun_Show"};
    json.values["name"] = name;
    // An empty value leaves the key out of the JSON altogether, whereas AppOperation writes its
    // empty values as empty strings.
    if (!extras.empty()) {
        json.values["extras"] = extras;
    }
    Volcano(json);
}

void NorvikAnalyticsManager::AppFunClick(std::string_view name, std::string_view from) {
    VolcanoReYunJson json{"App_Fun_Click"};
    json.values["name"] = name;
    if (!from.empty()) {
        json.values["from"] = from;
    }
    Volcano(json);
}

void NorvikAnalyticsManager::AppOperation(std::string_view name, std::string_view from,
                                          std::string_view action, std::string_view data,
                                          std::string_view extras) {
    VolcanoReYunJson json{"App_Operation"};
    json.values["name"] = name;
    json.values["from"] = from;
    json.values["action"] = action;
    json.values["data"] = data;
    json.values["extras"] = extras;
    Volcano(json);
}

void NorvikAnalyticsManager::AdEvent(std::string_view name, std::string_view from,
                                     std::string_view AdsShowCome, std::string_view AdsShowAdType) {
    // Stored before the click is reported and kept until the next AdEvent overwrites it. Advert
    // events that name no context of their own pick it up, so call this before the advert it
    // describes is shown.
    engine::SecurePrefs::setString(std::string(ADS_SHOW_COME_KEY), std::string(AdsShowCome));
    engine::SecurePrefs::setString(std::string(ADS_SHOW_AD_TYPE_KEY), std::string(AdsShowAdType));
    AppFunClick(name, from);
}

nlohmann::ordered_json NorvikAnalyticsManager::adValues(const nlohmann::ordered_json& adSource,
                                                        std::optional<std::string> come,
                                                        std::optional<std::string> adType) const {
    // Yields JSON null when the source is not an object or lacks the key. The contains test is
    // needed because at() throws for a missing key.
    auto copied = [&adSource](const char* key) {
        return adSource.is_object() && adSource.contains(key) ? adSource.at(key) : nlohmann::ordered_json();
    };
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // Only an absent optional falls back to the stored context; an empty string passed by the
    // caller is used as given. With nothing stored, the value is an empty string.
    values["Come"] = come ? *come : storedText(ADS_SHOW_COME_KEY);
    values["AdType"] = adType ? *adType : storedText(ADS_SHOW_AD_TYPE_KEY);
    values["AdSourceId"] = copied("AdSourceId");
    values["From"] = copied("From");
    return values;
}

void NorvikAnalyticsManager::APPAdsShow(const nlohmann::ordered_json& adSource,
                                        std::optional<std::string> come, std::optional<std::string> adType) {
    VolcanoReYunJson json{"APP_Ads_Show", adValues(adSource, std::move(come), std::move(adType))};
    const bool isObject = adSource.is_object();
    // A missing price_int or currency is sent as null, so both keys are present in each event;
    // price_string is left out when the source has none.
    json.values["price_int"] =
        isObject && adSource.contains("price_int") ? adSource.at("price_int") : nullptr;
    if (isObject && adSource.contains("price_string")) {
        json.values["price_string"] = adSource.at("price_string");
    }
    json.values["currency"] = isObject && adSource.contains("currency") ? adSource.at("currency") : nullptr;
    Volcano(json);
}

void NorvikAnalyticsManager::APPAdsClick(const nlohmann::ordered_json& adSource,
                                         std::optional<std::string> come, std::optional<std::string> adType) {
    Volcano(VolcanoReYunJson{"APP_Ads_Click", adValues(adSource, std::move(come), std::move(adType))});
}

void NorvikAnalyticsManager::AppAdsReward(const nlohmann::ordered_json& adSource) {
    Volcano(VolcanoReYunJson{"App_Ads_Reward", adValues(adSource, std::nullopt, std::nullopt)});
}

void NorvikAnalyticsManager::NorvikEventLog(std::string_view event_sort, std::string_view event_type,
                                            std::string_view event_position, std::string_view event_extra) {
    // Tested here as well as in Volcano, because this path calls the publisher's event log
    // directly.
    if (!AnalyticsBackends::installed()) {
        engine::Log::error("Error:_currAdSigle==null 无法上报打点");
        return;
    }
    AnalyticsServices::publisherEventLog(event_sort, event_type, event_position, event_extra);
}

void NorvikAnalyticsManager::AttributionChangedCallback(const AdjustAttribution& attribution) {
    if (!AnalyticsBackends::installed()) {
        engine::Log::error("Error:_currAdSigle==null 无法ReceiveAdJustData");
        return;
    }
    // The attribution goes out twice in different shapes: first the seven basic texts, then the
    // prefixed record that adds campaign, cost and application version.
    AnalyticsServices::publisherAttribution("ReceiveAdJustData",
                                            NorvikAdjustAttribution::from(attribution).toJson());
    AnalyticsServices::publisherAttribution(
        "profile",
        NorvikAdjustFinder::from(attribution, std::string(ServicesConfig::applicationVersion())).toJson());
}

void NorvikAnalyticsManager::Volcano(const VolcanoReYunJson& json) {
    if (!AnalyticsBackends::installed()) {
        engine::Log::error("Error:_currAdSigle==null 无法上报打点");
        return;
    }
    // The bridge takes the values as one array text; the record keeps the same array as JSON.
    AnalyticsServices::publisherEvent(json.eventname, nlohmann::ordered_json::array({json.values}));
}

} // namespace lanes
