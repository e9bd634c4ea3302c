#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace lanes {

// A bot's own random stream, seeded so that a run repeats: its chances, pauses and picks.
class BotRandom {
public:
    explicit BotRandom(std::uint64_t seed);

    // True with the chance `probability` (0: never, 1: always).
    bool chance(float probability);
    // A number from `min` to `max`.
    float between(float min, float max);
    // A whole number from `min` to `max`, both included.
    template <class Whole> Whole wholeBetween(Whole min, Whole max) {
        return std::uniform_int_distribution<Whole>(min, max)(engine);
    }
    // A position in a list of `size` elements (at least one).
    std::size_t index(std::size_t size) { return wholeBetween<std::size_t>(0, size - 1); }

private:
    std::mt19937_64 engine;
};

} // namespace lanes
