#include "engine/core/SceneManager.h"

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

#include <fmt/format.h>
#include <map>
#include <memory>
#include <optional>

namespace engine {
namespace {

struct RegisteredScene {
    std::string name;
    SceneManager::Builder builder;
};

struct Scenes {
    std::map<int, RegisteredScene> registered;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept;
    std::optional<int> pendingLoad;
};

Scenes& scenes() {
    // Never destroyed: tearing scenes down during static destruction would run game callbacks
    // against half-destroyed globals. The process is ending; the memory goes with it.
    static Scenes* state = new Scenes();
    return *state;
}

const RegisteredScene* lookUp(int buildIndex) {
    const auto& registered = scenes().registered;
    const auto found = registered.find(buildIndex);
    if (found == registered.end()) {
        Log::error(fmt::format("No scene is registered with build index {}", buildIndex));
        return nullptr;
    }
    return &found->second;
}

} // namespace

void SceneManager::registerScene(int buildIndex, std::string name, Builder builder) {
    scenes().registered[buildIndex] = RegisteredScene{std::move(name), std::move(builder)};
}

void SceneManager::loadScene(int buildIndex) {
    if (lookUp(buildIndex) != nullptr) {
        scenes().pendingLoad = buildIndex;
    }
}

void SceneManager::loadSceneImmediately(int buildIndex) {
    if (EngineLoop::isInFrame()) {
        // Freeing the scene under the running frame would pull its objects from under their own
        // callbacks; the load waits for the frame's end instead.
        Log::warning(fmt::format(
            "Scene {} was loaded immediately during a frame; it loads at the frame's end", buildIndex));
        loadScene(buildIndex);
        return;
    }
    const RegisteredScene* registered = lookUp(buildIndex);
    if (registered == nullptr) {
        return;
    }
    // Copied: the builder may register scenes and so change the map it lives in.
    const RegisteredScene toBuild = *registered;
    Scenes& state = scenes();
    activeScene().destroyAll();
    state.active = std::make_unique<Scene>(toBuild.name, buildIndex);
    if (toBuild.builder) {
        toBuild.builder(*state.active);
    }
}

Scene& SceneManager::activeScene() {
    Scenes& state = scenes();
    if (!state.active) {
        state.active = std::make_unique<Scene>("Untitled", -1);
    }
    return *state.active;
}

Scene& SceneManager::dontDestroyOnLoadScene() {
    Scenes& state = scenes();
    if (!state.kept) {
        state.kept = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    }
    return *state.kept;
}

void SceneManager::processPendingLoad() {
    if (auto pending = std::exchange(scenes().pendingLoad, std::nullopt)) {
        loadSceneImmediately(*pending);
    }
}

bool SceneManager::hasPendingLoad() {
    return scenes().pendingLoad.has_value();
}

void SceneManager::reset() {
    Scenes& state = scenes();
    activeScene().destroyAll();
    dontDestroyOnLoadScene().destroyAll();
    state.active.reset();
    state.kept.reset();
    state.registered.clear();
    state.pendingLoad.reset();
    RoutineScheduler::instance().clear();
}

} // namespace engine
