/*
 * Picks the platform, runs the game on it and does the work that surrounds a windowed run. run()
 * opens a window with the geometry from openingGeometry(), connects the console, schedules timed
 * pictures and then calls play. Final pictures, frame statistics and the stored geometry follow
 * while the window still exists. A headless request or a window that cannot be opened leads to
 * runHeadless() instead, which warns about the options it cannot serve.
 */
#include "src/app/WindowLaunch.h"

#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/app/ConsoleInput.h"
#include "src/services/CommandHandlerController.h"

#include <cstdio>
#include <fmt/format.h>
#include <memory>

namespace lanes {
namespace {

// The window's console lines join the command-line ones, so that they run one at a time once the
// game scene is up; what they log reaches the console's log.
std::string runConsoleLine(const std::string& line) {
    ConsoleInput::enqueue(line);
    // The line has only been queued at this point, so there is no result to return yet.
    return {};
}

// Where the window was when the game last closed.
const char* const WINDOW_WIDTH_KEY = "WindowWidth";
const char* const WINDOW_HEIGHT_KEY = "WindowHeight";
const char* const WINDOW_X_KEY = "WindowX";
const char* const WINDOW_Y_KEY = "WindowY";
const char* const WINDOW_FULL_SCREEN_KEY = "WindowFullScreen";

} // namespace

engine::WindowGeometry WindowLaunch::openingGeometry(const LaunchOptions& options) {
    engine::WindowGeometry geometry;
    geometry.width = DESKTOP_WIDTH;
    geometry.height = DESKTOP_HEIGHT;
    if (options.windowSize) {
        geometry.width = options.windowSize->first;
        geometry.height = options.windowSize->second;
        // Returning here leaves place and full screen at their defaults, so nothing stored affects
        // a size given on the command line.
        return geometry;
    }
    using engine::PlayerPrefs;
    // Both sides must pass or neither is used: a stored 1920 by 200 opens at 1280 by 720. The
    // stored place and full-screen state still apply in that case.
    if (PlayerPrefs::getInt(WINDOW_WIDTH_KEY) >= SMALLEST_SIDE &&
        PlayerPrefs::getInt(WINDOW_HEIGHT_KEY) >= SMALLEST_SIDE) {
        geometry.width = PlayerPrefs::getInt(WINDOW_WIDTH_KEY);
        geometry.height = PlayerPrefs::getInt(WINDOW_HEIGHT_KEY);
    }
    // Presence is tested rather than the value, because 0 and negative coordinates can be real
    // places on a desktop with several screens.
    if (PlayerPrefs::hasKey(WINDOW_X_KEY) && PlayerPrefs::hasKey(WINDOW_Y_KEY)) {
        geometry.x = PlayerPrefs::getInt(WINDOW_X_KEY);
        geometry.y = PlayerPrefs::getInt(WINDOW_Y_KEY);
    }
    geometry.fullScreen = PlayerPrefs::getInt(WINDOW_FULL_SCREEN_KEY) == 1;
    return geometry;
}

void WindowLaunch::rememberGeometry(const engine::WindowGeometry& geometry) {
    using engine::PlayerPrefs;
    PlayerPrefs::setInt(WINDOW_WIDTH_KEY, geometry.width);
    PlayerPrefs::setInt(WINDOW_HEIGHT_KEY, geometry.height);
    // The place is optional and is written only as a pair; without it the previously stored place
    // stays.
    if (geometry.x && geometry.y) {
        PlayerPrefs::setInt(WINDOW_X_KEY, *geometry.x);
        PlayerPrefs::setInt(WINDOW_Y_KEY, *geometry.y);
    }
    PlayerPrefs::setInt(WINDOW_FULL_SCREEN_KEY, geometry.fullScreen ? 1 : 0);
}

namespace {

int saveFinalScreenshots(const LaunchOptions& options, engine::SdlPlatform& window, int exitCode) {
    for (const ScreenshotRequest& shot : options.screenshots) {
        // Requests with a time were handed to the window before play began, so only the untimed
        // ones are taken here.
        if (shot.atSeconds) {
            continue;
        }
        const std::string failure = window.saveScreenshot(shot.file);
        if (failure.empty()) {
            engine::Log::info(fmt::format("Saved a screenshot to {0}", shot.file.string()));
        } else {
            engine::Log::error(failure);
            // A failed picture turns success into 1 but never hides the game's own failure: 0
            // becomes 1, while 3 stays 3. The loop goes on, so the remaining pictures are still
            // tried.
            exitCode = exitCode == 0 ? 1 : exitCode;
        }
    }
    // Timed pictures that never came due bring a warning only and leave the exit code alone.
    if (window.pendingScreenshots() > 0) {
        engine::Log::warning(fmt::format("{0} timed screenshot(s) not taken: the run ended first",
                                         window.pendingScreenshots()));
    }
    return exitCode;
}

int runHeadless(const LaunchOptions& options, const WindowLaunch::Play& play) {
    for (const ScreenshotRequest& shot : options.screenshots) {
        engine::Log::warning(
            fmt::format("No picture saved to {0}: a screenshot needs the window", shot.file.string()));
    }
    if (options.frameStats) {
        engine::Log::warning("No frame statistics: they are measured in the window");
    }
    // Each headless frame is given a fixed step of one sixtieth of a second.
    engine::HeadlessPlatform platform(1.0f / 60.0f, options.realtime);
    return play(platform);
}

} // namespace

int WindowLaunch::run(const LaunchOptions& options, const Play& play) {
    if (options.headless) {
        return runHeadless(options, play);
    }
    std::string whyNot;
    engine::WindowSettings settings;
    settings.geometry = openingGeometry(options);
    settings.multisamples = options.multisamples;
    std::unique_ptr<engine::SdlPlatform> window = engine::SdlPlatform::open(settings, whyNot);
    if (!window) {
        // A missing display is logged as information, since the run carries on and its exit code
        // still comes from play.
        engine::Log::info(fmt::format("No display available ({0}): running headless", whyNot));
        return runHeadless(options, play);
    }
    window->setConsoleExecutor(runConsoleLine);
    window->console().setCompleter([] {
        // The controller is looked up on each completion, not captured now, because it may not
        // exist yet; until it does there are no names to offer.
        CommandHandlerController* console = CommandHandlerController::Instance();
        return console ? console->registry.names() : std::vector<std::string>{};
    });
    window->console().setFrameRateSource(
        [shown = window.get()] { return shown->frameStats().framesPerSecond(); });
    for (const ScreenshotRequest& shot : options.screenshots) {
        if (shot.atSeconds) {
            window->scheduleScreenshot(*shot.atSeconds, shot.file);
        }
    }
    if (options.quitAfterScreenshots) {
        window->quitAfterTimedScreenshots();
    }
    // play runs to its end as an argument, before the body of saveFinalScreenshots() starts, so
    // the pictures show the state the game finished in.
    const int exitCode = saveFinalScreenshots(options, *window, play(*window));
    if (options.frameStats) {
        // Printed whatever the log level, as the run's own result.
        std::printf("%s\n", window->finishedFrameStats().summary().c_str());
        std::fflush(stdout);
    }
    // A size given for one run is not stored, so it cannot replace the geometry the player left
    // behind.
    if (!options.windowSize) {
        rememberGeometry(window->geometry());
    }
    return exitCode;
}

} // namespace lanes
