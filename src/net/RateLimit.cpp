/*
 * Keeps a balance that starts full, refills with elapsed time up to the burst and pays one whole
 * token per message.
 */
#include "src/net/RateLimit.h"

#include <algorithm>

namespace lanes {

RateLimit::RateLimit(float ratePerSecond, float burstSize)
    : perSecond(ratePerSecond), burst(burstSize), tokens(burstSize) {}

void RateLimit::advance(float seconds) {
    tokens = std::min(burst, tokens + seconds * perSecond);
}

bool RateLimit::take() {
    if (tokens < 1.0f) {
        return false;
    }
    tokens -= 1.0f;
    return true;
}

} // namespace lanes
