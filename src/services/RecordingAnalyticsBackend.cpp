/*
 * Answers queries by copying matching events out of the record in order of arrival, so results
 * outlast a later clear, and an unknown back end name gives an empty list.
 */
#include "src/services/RecordingAnalyticsBackend.h"

namespace lanes {

std::vector<AnalyticsEvent> RecordingAnalyticsBackend::eventsOf(std::string_view backend) const {
    std::vector<AnalyticsEvent> result;
    for (const AnalyticsEvent& event : received) {
        if (event.backend == backend) {
            result.push_back(event);
        }
    }
    return result;
}

std::vector<std::string> RecordingAnalyticsBackend::textsOf(std::string_view backend) const {
    std::vector<std::string> result;
    for (const AnalyticsEvent& event : eventsOf(backend)) {
        result.push_back(event.event);
    }
    return result;
}

} // namespace lanes
