#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace lanes {

// One event as an analytics back end receives it: which service (`backend`: "gameanalytics",
// "adjust", "umeng" or "publisher"), what sort of call (`kind`: "design", "progression", "event",
// "revenue", "publisher" or "attribution"), the event text exactly as the game sent it, and a body
// where the call has one (null otherwise).
struct AnalyticsEvent {
    std::string backend;
    std::string kind;
    std::string event;
    nlohmann::ordered_json payload;

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

} // namespace lanes
