#pragma once

#include "src/services/AnalyticsEvent.h"

namespace lanes {

// Where analytics events end up. The local back ends write or keep them; an adapter for a real SDK
// would implement this too and forward the events of its own `backend` name.
class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;

    // Takes one event; returns at once and never fails towards the game.
    virtual void send(const AnalyticsEvent& event) = 0;
};

} // namespace lanes
