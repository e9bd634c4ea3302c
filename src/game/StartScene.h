#pragma once

#include "engine/core/Component.h"

namespace lanes {

// The one behaviour of the tiny first scene: it prepares the process-wide pieces the game scene
// needs, then loads the game scene.
class StartScene : public engine::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr int GAME_SCENE_INDEX = 1;

    void start() override;
};

} // namespace lanes
