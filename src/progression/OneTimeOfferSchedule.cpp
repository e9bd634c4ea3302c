#include "src/progression/OneTimeOfferSchedule.h"

#include "engine/core/Log.h"

#include <cmath>
#include <fmt/format.h>

namespace lanes {

OneTimeOfferSchedule OneTimeOfferSchedule::fromRemote(int startBias, int interval) {
    if (interval > startBias && startBias >= 0) {
        return OneTimeOfferSchedule(startBias, interval);
    }
    // A zero or negative interval has no cycle at all, and a bias as long as the interval leaves the
    // first cycle without rounds: the offer would come never, every round or at random-looking rounds.
    engine::Log::warning(
        fmt::format("One-time offer schedule: SkinFrequencyStartBias {0} and "
                    "RoundIntervalToShowSkin {1} need interval > bias >= 0; using {2} and {3}",
                    startBias, interval, DEFAULT_START_BIAS, DEFAULT_INTERVAL));
    return OneTimeOfferSchedule();
}

bool OneTimeOfferSchedule::isDue(int roundsCompleted) const {
    return (roundsCompleted + bias) % every == 0;
}

float OneTimeOfferSchedule::progress(int roundsCompleted) const {
    if (roundsCompleted <= 0) {
        return 0;
    }
    float cycles = static_cast<float>(roundsCompleted + bias) / static_cast<float>(every);
    if (cycles < 1) {
        // The first cycle is shorter by the start bias.
        cycles = static_cast<float>(roundsCompleted) / static_cast<float>(every - bias);
    }
    return cycles - std::floor(cycles);
}

} // namespace lanes
