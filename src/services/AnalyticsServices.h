#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace lanes {

// The calls the game makes on each analytics service, turned into events for the installed back
// ends. Adjust events are recorded by their event name; the token itself never leaves this class.
class AnalyticsServices {
public:
    // GameAnalytics design event with a free-form name.
    static void gameAnalyticsDesign(std::string_view eventText);
    // GameAnalytics progression event: status "Start", "Fail" or "Complete" and two progression parts.
    static void gameAnalyticsProgression(std::string_view status, std::string_view first,
                                         std::string_view second);
    // Adjust event by token.
    static void adjustEvent(std::string_view token);
    // Adjust revenue event by token, `amount` in `currency`.
    static void adjustRevenue(std::string_view token, double amount, std::string_view currency);
    // Umeng event with a label.
    static void umengEvent(std::string_view eventText, std::string_view label);
    // The publisher's global event call with the event name and its values text ("[{...}]").
    static void publisherEvent(std::string_view eventName, const nlohmann::ordered_json& values);
    // The publisher SDK's event log.
    static void publisherEventLog(std::string_view sort, std::string_view type, std::string_view position,
                                  std::string_view extra);
    // An attribution record handed to the publisher SDK (`call` names the hand-over).
    static void publisherAttribution(std::string_view call, const nlohmann::ordered_json& record);
};

} // namespace lanes
