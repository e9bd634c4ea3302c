#pragma once

#include "src/services/AnalyticsBackend.h"

#include <memory>

namespace lanes {

// The installed analytics back ends: every event sent here reaches each of them in the order they
// were added. With none installed, the services' native bridge counts as unavailable.
class AnalyticsBackends {
public:
    static constexpr const char* GAME_ANALYTICS = "gameanalytics";
    static constexpr const char* ADJUST = "adjust";
    static constexpr const char* UMENG = "umeng";
    static constexpr const char* PUBLISHER = "publisher";

    // Adds a back end; it receives every event sent from now on.
    static void add(std::shared_ptr<AnalyticsBackend> backend);
    // Removes every back end (tests, shutdown).
    static void clear();
    // True when at least one back end is installed.
    static bool installed();
    // Hands `event` to every installed back end.
    static void send(const AnalyticsEvent& event);
};

} // namespace lanes
