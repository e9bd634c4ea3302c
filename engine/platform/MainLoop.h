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
};

} // namespace engine
