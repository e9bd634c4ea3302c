#pragma once

#include "src/app/LaunchOptions.h"

#include <functional>

namespace engine {
class Platform;
}

namespace lanes {

// Chooses what the game runs on: the window when a display is available and no headless run was
// asked for, otherwise the headless platform (saying so in one line).
class WindowLaunch {
public:
    // What runs the game's frames on the chosen platform; returns the process exit code.
    using Play = std::function<int(engine::Platform&)>;

    // Runs `play` on the chosen platform: the window opens where it was left last time (or at
    // `--window-size`), takes the timed `--screenshot` pictures while it runs and the others at the
    // end, prints the `--frame-stats` line and remembers its place. Returns what `play` returned,
    // or 1 when a final picture could not be saved.
    static int run(const LaunchOptions& options, const Play& play);
};

} // namespace lanes
