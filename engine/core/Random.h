#pragma once

#include <cstdint>

namespace engine {

// The engine's one random stream. Seeded once per run (`--seed N`) so a run can be repeated.
class Random {
public:
    static void initState(std::uint64_t seed);

    // Uniform in [min, max]: both ends included.
    static float range(float min, float max);
    // Uniform in [min, max): the upper end excluded; returns min when max <= min.
    static int range(int min, int max);
    // Uniform in [0, 1].
    static float value();
};

} // namespace engine
