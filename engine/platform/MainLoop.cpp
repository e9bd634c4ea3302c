/*
 * Hooks input, physics and drawing into the engine loop, then ticks it once per frame until
 * something asks to stop.
 */
#include "engine/platform/MainLoop.h"

#include "engine/core/Application.h"
#include "engine/core/EngineLoop.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"

namespace engine {

void MainLoop::attach(Platform& platform) {
    EngineLoop::addInputHook([] { Input::beginFrame(); });
    Physics::attachToEngineLoop();
    EngineLoop::addRenderHook([&platform] { platform.present(); });
}

std::int64_t MainLoop::run(Platform& platform, const Options& options) {
    attach(platform);

    std::int64_t frames = 0;
    while (!Application::isQuitRequested()) {
        // Tested before events are pumped, so a limit of 0 runs nothing.
        if (options.maxFrames && frames >= *options.maxFrames) {
            break;
        }
        if (!platform.pumpEvents()) {
            break;
        }
        EngineLoop::tick(platform.nextFrameSeconds());
        ++frames;
    }
    // The render hook holds a reference to platform, which may not outlive this call.
    EngineLoop::clearHooks();
    return frames;
}

} // namespace engine
