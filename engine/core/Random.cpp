/*
 * Draws all numbers from one shared generator, randomly seeded until initState is called;
 * repeating a run needs the same seed and the same order of draws.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64& engineStream() {
    static std::mt19937_64 stream{std::random_device{}()};
    return stream;
}

} // namespace

void Random::initState(std::uint64_t seed) {
    engineStream().seed(seed);
}

float Random::range(float min, float max) {
    if (max < min) {
        return range(max, min);
    }
    // uniform_real_distribution excludes its upper end; nextafter puts `max` itself in reach.
    std::uniform_real_distribution<float> draw(min, std::nextafter(max, max + 1.0f));
    float v = draw(engineStream());
    // The widened bound can yield a value just above `max`.
    return v > max ? max : v;
}

int Random::range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // This distribution includes both ends: range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> draw(min, max - 1);
    return draw(engineStream());
}

float Random::value() {
    return range(0.0f, 1.0f);
}

} // namespace engine
