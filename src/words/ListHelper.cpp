#include "src/words/ListHelper.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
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
    if (!instance) {
        const int drawn = engine::Random::range(0, std::numeric_limits<int>::max());
        instance.emplace(static_cast<std::uint32_t>(drawn));
    }
    return *instance;
}

void ListHelper::seed(std::uint32_t seed) {
    generator().emplace(seed);
}

float ListHelper::drawUpTo(float limit) {
    if (!(limit > 0.0f)) {
        return 0.0f;
    }
    // uniform_real_distribution excludes its upper end; nextafter puts `limit` itself in reach.
    std::uniform_real_distribution<float> draw(0.0f,
                                               std::nextafter(limit, std::numeric_limits<float>::max()));
    return std::min(draw(rng()), limit);
}

} // namespace lanes
