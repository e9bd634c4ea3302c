#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Component;

// A loaded scene: it owns its root objects (which own their children) and keeps the components
// in creation order for the per-frame callbacks. The scene of objects kept across loads
// (`DontDestroyOnLoad`) is a Scene too.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return sceneName; }
    int buildIndex() const { return index; }
    std::vector<GameObject*> rootGameObjects() const;
    // Number of live objects, roots and descendants (pending destruction included).
    std::size_t objectCount() const;

    // The first active object with this name; a path "a/b" walks from a root.
    GameObject* find(std::string_view nameOrPath) const;
    // The first active and enabled component of type T.
    template <class T> T* findObjectOfType() const {
        for (Component* component : behaviours) {
            if (component != nullptr) {
                if (auto* match = dynamic_cast<T*>(component); match && isLive(*component)) {
                    return match;
                }
            }
        }
        return nullptr;
    }

    // The active scene first, then the scene of kept objects.
    static std::vector<Scene*> loadedScenes();

    // Frame phases, run by EngineLoop in order.
    void runFixedUpdate();
    void runStart();
    void runUpdate();
    void runLateUpdate();
    // Removes what Destroy marked this frame (children with their parents).
    void processDestroyed();
    // Destroys every object at once (scene unload).
    void destroyAll();

private:
    bool isLive(const Component& component) const;
    void adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> release(GameObject& object);
    void registerComponent(Component& component);
    void unregisterComponent(Component& component);
    void markForDestroy(GameObject& object);
    void markForDestroy(Component& component);
    template <class Callback> void forEachLiveBehaviour(Callback&& callback);

    std::string sceneName;
    int index;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Component*> behaviours; // non-passive components in creation order; nullptr = removed
    std::vector<GameObject*> pendingObjects;
    std::vector<Component*> pendingComponents;
    bool hasRemovedBehaviours = false;

    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DontDestroyOnLoad(GameObject*);
};

} // namespace engine
