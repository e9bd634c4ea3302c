/*
 * Keeps one random generator in a function-local optional: rng fills it when empty, seed replaces
 * it and reset empties it.
 */
#include "src/words/ListHelper.h"

#include "engine/core/Random.h"

#include <limits>

namespace lanes {
namespace {

std::optional<std::mt19937>& generator() {
    static std::optional<std::mt19937> instance;
    return instance;
}

} // namespace

std::mt19937& ListHelper::rng() {
    auto& instance = generator();
    // After seed has run, this branch is skipped and nothing is drawn from the engine's stream.
    if (!instance) {
        const int drawn = engine::Random::range(0, std::numeric_limits<int>::max());
        instance.emplace(static_cast<std::uint32_t>(drawn));
    }
    return *instance;
}

void ListHelper::seed(std::uint32_t seed) {
    generator().emplace(seed);
}

void ListHelper::reset() {
    generator().reset();
}

} // namespace lanes
