#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace lanes {

// One event as an analytics back end receives it: which service (`backend`: "gameanalytics",
// "adjust", "umeng" or "publisher"), what sort of call (`kind`: "design", "progression", "event",
// "revenue" or "publisher"; the attribution hand-overs are "publisher" calls named
// "ReceiveAdJustData" and "profile"), the event text exactly as the game sent it, and a body
// where the call has one (null otherwise).
struct AnalyticsEvent {
    std::string backend;
    std::string kind;
    std::string event;
    nlohmann::ordered_json payload;

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

} // namespace lanes
