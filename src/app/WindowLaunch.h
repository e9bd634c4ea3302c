#pragma once

#include "engine/sdl/SdlPlatform.h"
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

    // A first start's window: landscape, as desktop screens are, with the portrait layout at its
    // height and the side-anchored parts spread over the width. Small enough for a 1366 × 768 laptop.
    static constexpr int DESKTOP_WIDTH = 1280;
    static constexpr int DESKTOP_HEIGHT = 720;
    // The shortest side of a window the layout is made for; a remembered window with a shorter
    // side (a damaged preference, or a window shrunk to nothing) opens at the first start's size.
    static constexpr int SMALLEST_SIDE = 360;

    // The window of this run: `--window-size` when given (nothing remembered is used), else the
    // size, place and full screen it had when the game last closed (a size with a side under
    // SMALLEST_SIDE is not used), else DESKTOP_WIDTH × DESKTOP_HEIGHT wherever the desktop puts it.
    static engine::WindowGeometry openingGeometry(const LaunchOptions& options);
    // Keeps `geometry` in the preferences for the next run's openingGeometry.
    static void rememberGeometry(const engine::WindowGeometry& geometry);
};

} // namespace lanes
