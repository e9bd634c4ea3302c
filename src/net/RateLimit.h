#pragma once

namespace lanes {

// A token bucket: `perSecond` messages a second on average, bursts of up to `burst`.
class RateLimit {
public:
    RateLimit(float perSecond, float burst);

    // Lets `seconds` of the server's time pass.
    void advance(float seconds);
    // True (and one token spent) when a message may pass now.
    bool take();

private:
    float perSecond;
    float burst;
    float tokens;
};

} // namespace lanes
