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

    // Fisher-Yates shuffle from the end, in place; works on any random-access container
    // (vectors, and the letters of a text).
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

    // One element drawn with a chance proportional to its weight, or none for an empty list (and in
    // the rare draw that lands exactly on the sum of the weights).
    template <class T>
    static std::optional<WeightedValue<T>> GetRandomElement(const std::vector<WeightedValue<T>>& list) {
        float sum = 0.0f;
        for (const auto& element : list) {
            sum += element.weight;
        }
        float r = drawUpTo(sum);
        for (const auto& element : list) {
            r -= element.weight;
            if (r < 0.0f) {
                return element;
            }
        }
        return std::nullopt;
    }

private:
    // Uniform between 0 and `limit`, both ends possible.
    static float drawUpTo(float limit);
};

} // namespace lanes
