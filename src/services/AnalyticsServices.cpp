/*
 * Wraps each service call in an AnalyticsEvent and passes it to the installed back ends through
 * deliver(). Adjust calls first swap the token for its configured event name, so back ends see the
 * name alone. Calls with structured values carry them as a JSON body, whose keys keep the order in
 * which they are assigned.
 */
#include "src/services/AnalyticsServices.h"

#include "engine/core/Log.h"
#include "src/services/AnalyticsBackends.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/ServicesConfig.h"

#include <fmt/format.h>

namespace lanes {

namespace {

// The default payload becomes JSON null, which marks a call without a body. With no back end
// installed the event goes nowhere, since nothing is queued for later.
void deliver(const char* backend, std::string_view kind, std::string_view text,
             nlohmann::ordered_json payload = nullptr) {
    AnalyticsBackends::send(
        AnalyticsEvent{backend, std::string(kind), std::string(text), std::move(payload)});
}

} // namespace

void AnalyticsServices::gameAnalyticsDesign(std::string_view eventText) {
    deliver(AnalyticsBackends::GAME_ANALYTICS, "design", eventText);
}

void AnalyticsServices::gameAnalyticsProgression(std::string_view status, std::string_view first,
                                                 std::string_view second) {
    nlohmann::ordered_json payload;
    payload["status"] = status;
    payload["progression01"] = first;
    payload["progression02"] = second;
    // The parts travel twice, joined in the event text and separately in the body: "Start", "1.2"
    // and "00007" give the text "Start:1.2:00007".
    deliver(AnalyticsBackends::GAME_ANALYTICS, "progression",
            fmt::format("{0}:{1}:{2}", status, first, second), std::move(payload));
}

void AnalyticsServices::adjustEvent(std::string_view token) {
    if (token.empty()) {
        // Adjust refuses an event without a token; so do we, before it could be recorded.
        engine::Log::error("Adjust: event without a token dropped");
        return;
    }
    // The name is looked up from the token, the reverse of the lookup callers use to obtain the
    // token.
    deliver(AnalyticsBackends::ADJUST, "event", ServicesConfig::current().adjustEventName(token));
}

void AnalyticsServices::adjustRevenue(std::string_view token, double amount, std::string_view currency) {
    // Checked before the body is built, so revenue without a token leaves only this error in the
    // log and reaches no back end.
    if (token.empty()) {
        engine::Log::error("Adjust: revenue event without a token dropped");
        return;
    }
    nlohmann::ordered_json payload;
    payload["revenue"] = amount;
    payload["currency"] = currency;
    deliver(AnalyticsBackends::ADJUST, "revenue", ServicesConfig::current().adjustEventName(token),
            std::move(payload));
}

void AnalyticsServices::umengEvent(std::string_view eventText, std::string_view label) {
    nlohmann::ordered_json payload;
    payload["label"] = label;
    deliver(AnalyticsBackends::UMENG, "event", eventText, std::move(payload));
}

void AnalyticsServices::publisherEvent(std::string_view eventName, const nlohmann::ordered_json& values) {
    // The values are copied into the event, so the caller's JSON stays unchanged and may be reused
    // afterwards.
    deliver(AnalyticsBackends::PUBLISHER, "publisher", eventName, values);
}

void AnalyticsServices::publisherEventLog(std::string_view sort, std::string_view type,
                                          std::string_view position, std::string_view extra) {
    nlohmann::ordered_json payload;
    payload["event_sort"] = sort;
    payload["event_type"] = type;
    payload["event_position"] = position;
    payload["event_extra"] = extra;
    // GetString() builds the event text from the same four parts, while the body keeps them apart
    // so that a back end need not split the text.
    deliver(AnalyticsBackends::PUBLISHER, "event",
            NorvikAnalyticsManager::GetString(sort, type, position, extra), std::move(payload));
}

void AnalyticsServices::publisherAttribution(std::string_view call, const nlohmann::ordered_json& record) {
    // A named call on the publisher's bridge with a JSON body, like its structured events.
    deliver(AnalyticsBackends::PUBLISHER, "publisher", call, record);
}

} // namespace lanes
