#pragma once

#include "src/services/AnalyticsBackend.h"

#include <string_view>
#include <vector>

namespace lanes {

// Keeps every event in memory, so a test or the bot can read back what each back end received.
class RecordingAnalyticsBackend : public AnalyticsBackend {
public:
    void send(const AnalyticsEvent& event) override { received.push_back(event); }

    const std::vector<AnalyticsEvent>& events() const { return received; }
    // The events of one back end ("gameanalytics", "adjust", "umeng", "publisher"), in order.
    std::vector<AnalyticsEvent> eventsOf(std::string_view backend) const;
    // The event texts of one back end, in order.
    std::vector<std::string> textsOf(std::string_view backend) const;
    void clear() { received.clear(); }

private:
    std::vector<AnalyticsEvent> received;
};

} // namespace lanes
