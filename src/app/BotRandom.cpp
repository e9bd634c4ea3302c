/*
 * Draws a bot's chances and pauses from one seeded engine, so each draw moves the stream on.
 */
#include "src/app/BotRandom.h"

namespace lanes {

BotRandom::BotRandom(std::uint64_t seed) : engine(seed) {}

bool BotRandom::chance(float probability) {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine) < probability;
}

float BotRandom::between(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(engine);
}

} // namespace lanes
