/*
 * Boots the game by setting the frame rate, creating the two controllers and then loading the game
 * scene. The load comes last because game code reaches the saved record through
 * PersistableStateController's instance.
 */
#include "src/game/StartScene.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "src/progression/PersistableStateController.h"
#include "src/services/CommandHandlerController.h"

namespace lanes {

void StartScene::start() {
    engine::Application::setTargetFrameRate(TARGET_FRAME_RATE);
    CommandHandlerController::Create();
    PersistableStateController::Create();
    engine::SceneManager::loadScene(GAME_SCENE_INDEX);
}

} // namespace lanes
