#pragma once

#include "src/services/AdjustAttribution.h"
#include "src/services/NorvikLogType.h"
#include "src/services/VolcanoReYunJson.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace lanes {

// The analytics fan-out: one call reaches the selected back ends (GameAnalytics, Adjust, Umeng,
// the publisher's event log), and the publisher's structured events go out with their JSON bodies.
// A process-wide singleton created on first access; it never reports failure to the game.
class NorvikAnalyticsManager {
public:
    // The prefix of the once-only keys of Adjust events in the encrypted preferences.
    static constexpr std::string_view adjustLogEventTokenStr = "AdjustLogEventToken_";
    // Encrypted preference keys of the advert now being shown.
    static constexpr std::string_view ADS_SHOW_COME_KEY = "Norvik_aPPAdsShowCome";
    static constexpr std::string_view ADS_SHOW_AD_TYPE_KEY = "Norvik_aPPAdsShowAdType";

    // The one manager, created with the default log type (GA alone) on first access.
    static NorvikAnalyticsManager& Instance();
    // Drops the manager; the next access creates a fresh one (tests).
    static void resetForTests();

    NorvikLogType logType() const { return _logType; }
    // Selects the back ends of DesignEvent (the scene object's setting).
    void setLogType(NorvikLogType logType) { _logType = logType; }

    // Initialises the back ends once per process: Umeng, GameAnalytics, then Adjust. Installs the
    // local JSON-lines back end under `<data dir>/analytics`.
    void Init();
    bool initialized() const { return isInitialized; }

    // The fan-out design event; with `onlyFirst`, sent once per installation.
    void DesignEvent(std::string_view sort, std::string_view type, std::string_view position,
                     bool onlyFirst = false, std::string_view extra = "");
    // "sort:type:position", with ":extra" appended when `extra` is not empty.
    static std::string GetString(std::string_view sort, std::string_view type, std::string_view position,
                                 std::string_view extra = "");
    // Tracks an Adjust event by token (nothing for an empty token); with `onlyFirst`, once per installation.
    void AdjustLogEventToken(std::string_view _eventToken, bool onlyFirst = false);
    // Tracks an Adjust revenue event of `ecpm` in `currency`.
    static void DesignEvent_ECPM(double ecpm, std::string_view currency, std::string_view eventToken);

    // Publisher event "App_Fun_Show"; `extras` is sent only when not empty.
    void AppFunShow(std::string_view name, std::string_view extras = "");
    // Publisher event "App_Fun_Click"; `from` is sent only when not empty.
    void AppFunClick(std::string_view name, std::string_view from = "");
    // Publisher event "App_Operation" with all five values, empty ones included.
    void AppOperation(std::string_view name, std::string_view from, std::string_view action,
                      std::string_view data, std::string_view extras);
    // Stores the advert context (where it was asked for, its kind), then AppFunClick(name, from).
    void AdEvent(std::string_view name, std::string_view from, std::string_view AdsShowCome,
                 std::string_view AdsShowAdType);
    // Publisher event "APP_Ads_Show"; a missing `come` or `adType` takes the stored advert context.
    void APPAdsShow(const nlohmann::ordered_json& adSource, std::optional<std::string> come = std::nullopt,
                    std::optional<std::string> adType = std::nullopt);
    // Publisher event "APP_Ads_Click", with the same values as APPAdsShow minus the prices.
    void APPAdsClick(const nlohmann::ordered_json& adSource, std::optional<std::string> come = std::nullopt,
                     std::optional<std::string> adType = std::nullopt);
    // Publisher event "App_Ads_Reward", always with the stored advert context.
    void AppAdsReward(const nlohmann::ordered_json& adSource);
    // Hands the four texts to the publisher SDK's event log.
    static void NorvikEventLog(std::string_view event_sort, std::string_view event_type,
                               std::string_view event_position, std::string_view event_extra);
    // Adjust's attribution callback: hands the attribution to the publisher SDK and its profile call.
    void AttributionChangedCallback(const AdjustAttribution& attribution);
    // Delivers one publisher event through the bridge's global event call.
    static void Volcano(const VolcanoReYunJson& json);

    // Reyun is not used by this game; kept so callers written for it still compile.
    void ReyunLogEventToken(std::string_view) {}
    void ReYun(std::string_view) {}

private:
    NorvikAnalyticsManager() = default;
    nlohmann::ordered_json adValues(const nlohmann::ordered_json& adSource, std::optional<std::string> come,
                                    std::optional<std::string> adType) const;

    NorvikLogType _logType = NorvikLogType::GA;
    bool isInitialized = false;
};

} // namespace lanes
