#pragma once

#include <functional>
#include <string>

namespace engine {

class Scene;

// Scenes by build index, each made by a registered builder function. Loading replaces the active
// scene at the end of the current frame; the objects kept with DontDestroyOnLoad survive it.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void registerScene(int buildIndex, std::string name, Builder builder);
    // Loads the scene at the end of this frame (the last request in a frame wins).
    static void loadScene(int buildIndex);
    // Unloads the active scene and builds the scene at once (boot and tests). Asked for during a
    // frame, it warns and loads at the frame's end like loadScene.
    static void loadSceneImmediately(int buildIndex);
    static Scene& activeScene();
    static Scene& dontDestroyOnLoadScene();
    // Runs a load requested during the frame; called by EngineLoop at the frame's end.
    static void processPendingLoad();
    static bool hasPendingLoad();
    // Unloads everything and forgets the builders (tests).
    static void reset();
};

} // namespace engine
