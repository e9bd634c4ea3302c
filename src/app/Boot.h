#pragma once

#include "src/app/LaunchOptions.h"

namespace lanes {

// Sets the process up from the launch options, registers the two scenes and runs the main loop.
class Boot {
public:
    static constexpr int START_SCENE_INDEX = 0;
    static constexpr int GAME_SCENE_INDEX = 1;

    // The exit code of a start refused because another game holds the data dir.
    static constexpr int ALREADY_RUNNING_EXIT_CODE = 3;

    // Returns the process exit code; ALREADY_RUNNING_EXIT_CODE, with an error logged, when another
    // game is using the data dir (DataDirLock).
    static int run(const LaunchOptions& options);

    // Registers the start scene and the game scene with the scene manager (also used by tests).
    static void registerScenes();
};

} // namespace lanes
