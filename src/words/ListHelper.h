#pragma once

#include "src/words/WeightedValue.h"

#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace lanes {

// Random helpers over lists: an in-place shuffle and a weighted pick, both drawing from one
// generator for the whole process.
class ListHelper {
public:
    // The process's generator, created on first use and seeded from the engine's random stream
    // (so a run started with a fixed seed shuffles the same way again).
    static std::mt19937& rng();
    // Restarts the generator from `seed` (tests and repeatable runs).
    static void seed(std::uint32_t seed);
    // Forgets the generator, so that its next use seeds it again from the engine's random stream
    // (a new game in the same process, tests).
    static void reset();

    // Fisher-Yates shuffle from the end, in place; works on any random-access container
    // (vectors, and the letters of a text). Not std::shuffle: its order for a seed is the standard
    // library's own, and a seed must give the races it always gave (docs/architecture.md).
    template <class List> static void Shuffle(List& list) {
        auto n = static_cast<long long>(list.size());
        while (n > 1) {
            std::uniform_int_distribution<long long> draw(0, n - 1);
            const long long k = draw(rng());
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    // One element drawn with a chance proportional to its weight (std::discrete_distribution), or
    // none when no element has a positive weight. A negative or NaN weight counts as no chance.
    template <class T>
    static std::optional<WeightedValue<T>> GetRandomElement(const std::vector<WeightedValue<T>>& list) {
        std::vector<double> weights;
        weights.reserve(list.size());
        bool anyChance = false;
        for (const auto& element : list) {
            const bool chance = element.weight > 0.0f;
            weights.push_back(chance ? static_cast<double>(element.weight) : 0.0);
            anyChance = anyChance || chance;
        }
        if (!anyChance) {
            return std::nullopt;
        }
        std::discrete_distribution<std::size_t> draw(weights.begin(), weights.end());
        return list[draw(rng())];
    }
};

} // namespace lanes
