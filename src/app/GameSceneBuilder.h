#pragma once

namespace engine {
class Scene;
}

namespace lanes {

// Builds the game scene: its controllers as scene singletons, wired to each other and to the
// user interface the way an editor would, from the scene data in assets/config.
class GameSceneBuilder {
public:
    static void build(engine::Scene& scene);
};

} // namespace lanes
