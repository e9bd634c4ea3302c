#include "src/app/WindowLaunch.h"

#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/sdl/SdlPlatform.h"
#include "src/services/CommandHandlerController.h"

#include <fmt/format.h>
#include <memory>

namespace lanes {
namespace {

std::string runConsoleLine(const std::string& line) {
    CommandHandlerController* console = CommandHandlerController::Instance();
    if (console == nullptr) {
        return "The console is not ready yet.";
    }
    return console->execute(line).text;
}

int runHeadless(const LaunchOptions& options, const WindowLaunch::Play& play) {
    if (options.screenshot) {
        engine::Log::warning(fmt::format("No picture saved to {0}: a screenshot needs the window",
                                         options.screenshot->string()));
    }
    engine::HeadlessPlatform platform(1.0f / 60.0f, options.realtime);
    return play(platform);
}

} // namespace

int WindowLaunch::run(const LaunchOptions& options, const Play& play) {
    if (options.headless) {
        return runHeadless(options, play);
    }
    std::string whyNot;
    std::unique_ptr<engine::SdlPlatform> window = engine::SdlPlatform::open(engine::WindowSettings{}, whyNot);
    if (!window) {
        engine::Log::info(fmt::format("No display available ({0}): running headless", whyNot));
        return runHeadless(options, play);
    }
    window->setConsoleExecutor(runConsoleLine);
    const int exitCode = play(*window);
    if (options.screenshot) {
        const std::string failure = window->saveScreenshot(*options.screenshot);
        if (failure.empty()) {
            engine::Log::info(fmt::format("Saved a screenshot to {0}", options.screenshot->string()));
        } else {
            engine::Log::error(failure);
            return exitCode == 0 ? 1 : exitCode;
        }
    }
    return exitCode;
}

} // namespace lanes
