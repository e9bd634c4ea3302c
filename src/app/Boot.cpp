#include "src/app/Boot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/MainLoop.h"
#include "engine/storage/DataDirLock.h"
#include "engine/storage/Paths.h"
#include "src/app/Autoplay.h"
#include "src/app/ConsoleInput.h"
#include "src/app/FriendsPlay.h"
#include "src/app/GameSceneBuilder.h"
#include "src/app/RemoteAutoplay.h"
#include "src/app/WindowLaunch.h"
#include "src/app/prefabs/SaveNoticePrefab.h"
#include "src/game/StartScene.h"
#include "src/services/NorvikManager.h"
#include "src/services/NorvikUtils.h"

#include <chrono>
#include <fmt/format.h>

namespace lanes {
namespace {

std::uint64_t seedFrom(const LaunchOptions& options) {
    if (options.seed) {
        return *options.seed;
    }
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void buildStartScene(engine::Scene&) {
    // The services bootstrap wakes first and keeps itself across scene loads.
    engine::GameObject::create("NorvikManager").addComponent<NorvikManager>();
    SaveNoticePrefab::build();
    engine::GameObject::create("StartScene").addComponent<StartScene>();
}

} // namespace

void Boot::registerScenes() {
    engine::SceneManager::registerScene(START_SCENE_INDEX, "StartScene", buildStartScene);
    engine::SceneManager::registerScene(GAME_SCENE_INDEX, "GameScene", GameSceneBuilder::build);
}

int Boot::run(const LaunchOptions& options) {
    // A race in a room is the server's: nothing of the player's own record is opened for it.
    if (options.join) {
        return RemoteAutoplay::run(options);
    }
    if (options.dataDir) {
        engine::Paths::setDataDir(*options.dataDir);
    }
    // Two games writing one record lose each other's progress: the second one stops here.
    const std::optional<engine::DataDirLock> dataDirLock =
        engine::DataDirLock::acquire(engine::Paths::dataDir());
    if (!dataDirLock) {
        engine::Log::error(fmt::format("Another copy of Letter Lanes is already using the data dir {0}; "
                                       "close it first or give this one another --data-dir",
                                       engine::Paths::dataDir().string()));
        return ALREADY_RUNNING_EXIT_CODE;
    }
    engine::Random::initState(seedFrom(options));

    if (options.remoteConfig) {
        NorvikUtils::loadRemoteConfig(*options.remoteConfig);
    }

    registerScenes();
    engine::SceneManager::loadSceneImmediately(START_SCENE_INDEX);

    ConsoleInput::install(options.consoleCommands);
    // The window when there is a display (unless --headless), the headless platform otherwise.
    const int exitCode = WindowLaunch::run(options, [&options](engine::Platform& platform) {
        if (options.autoplay) {
            return Autoplay::run(platform, options);
        }
        engine::MainLoop::Options loopOptions;
        loopOptions.maxFrames = options.frames;
        const auto frames = engine::MainLoop::run(platform, loopOptions);
        engine::Log::info(fmt::format("Ran {0} frames", frames));
        return 0;
    });
    // A game closed in a room leaves it (a hosted room closes, its people are told) while the
    // engine is still up, not among the process's last destructors.
    FriendsPlay::session().reset();
    return exitCode;
}

} // namespace lanes
