#pragma once

#include <cstdint>
#include <optional>

namespace engine {

class Platform;

// Runs engine frames on a platform until the game quits, the platform closes, or `maxFrames`
// frames have run.
class MainLoop {
public:
    struct Options {
        std::optional<std::int64_t> maxFrames;
    };

    // Returns the number of frames that ran.
    static std::int64_t run(Platform& platform, const Options& options);

    // Connects the engine loop's hooks (input, physics, rendering) to `platform`; `run` does this
    // itself, a test that ticks the engine loop on its own calls it once.
    static void attach(Platform& platform);
};

} // namespace engine
