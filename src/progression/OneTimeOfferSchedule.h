#pragma once

namespace lanes {

// When the one-time skin offer is due and how far the next one is: with start bias B and interval
// I, the offer comes after every r completed rounds with (r + B) mod I = 0, and the first cycle is
// B rounds shorter than the others. The schedule needs I > B >= 0.
class OneTimeOfferSchedule {
public:
    static constexpr int DEFAULT_START_BIAS = 1;
    static constexpr int DEFAULT_INTERVAL = 2;

    OneTimeOfferSchedule() = default;
    OneTimeOfferSchedule(int startBias, int interval) : bias(startBias), every(interval) {}

    // The schedule of the remote values; values that break I > B >= 0 give the default schedule
    // (B = 1, I = 2) and a warning naming them.
    static OneTimeOfferSchedule fromRemote(int startBias, int interval);

    int startBias() const { return bias; }
    int interval() const { return every; }
    // Whether an offer is due after `roundsCompleted` rounds.
    bool isDue(int roundsCompleted) const;
    // Progress towards the next offer after `roundsCompleted` rounds, in [0, 1); 0 for r <= 0.
    float progress(int roundsCompleted) const;

private:
    int bias = DEFAULT_START_BIAS;
    int every = DEFAULT_INTERVAL;
};

} // namespace lanes
