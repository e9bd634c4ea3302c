#include "src/app/GameSceneBuilder.h"

#include "engine/core/GameObject.h"

namespace lanes {

void GameSceneBuilder::build(engine::Scene&) {
    // The race's controllers are added here as they are built; the scene root keeps the layout
    // that every later part hangs from.
    engine::GameObject::create("GameScene");
}

} // namespace lanes
