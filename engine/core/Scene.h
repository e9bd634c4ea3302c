#pragma once

#include "engine/core/FramePhase.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Component;
class Transform;

// A loaded scene: it owns every one of its objects (roots and descendants alike, in one flat list;
// the hierarchy itself lives in the transforms) and keeps, for each frame step, the non-passive
// components whose class has a callback for it, in creation order (a step walks only those). The
// scene of objects kept across loads (`DontDestroyOnLoad`) is a Scene too.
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
    // The first active and enabled component of type T (passive components included).
    template <class T> T* findObjectOfType() const;

    // The active scene first, then the scene of kept objects.
    static std::vector<Scene*> loadedScenes();

    // Frame phases, run by EngineLoop in order.
    void runFixedUpdate();
    void runStart();
    void runUpdate();
    void runLateUpdate();
    // Removes what Destroy marked this frame (children with their parents).
    void processDestroyed();
    // True while some object of this scene is marked for destruction (from its Destroy to the end
    // of the frame, or while it is being destroyed); otherwise nobody needs to walk an object's
    // ancestors to learn whether one of them is going.
    bool hasObjectsBeingDestroyed() const { return !pendingObjects.empty() || objectsDestroyingNow > 0; }
    // Destroys every object at once (scene unload).
    void destroyAll();

private:
    // A destroy request; the token tells whether the target still exists when it is processed.
    template <class T> struct PendingDestroy {
        T* target;
        std::weak_ptr<const void> token;
    };

    bool isLive(const Component& component) const;
    void adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> release(GameObject& object);
    void registerComponent(Component& component);
    void unregisterComponent(Component& component);
    // Calls `callback` on the started, live members of the step's list as it was when it began.
    template <class Callback> void runPhase(FramePhase phase, Callback callback);
    void markForDestroy(GameObject& object);
    void markForDestroy(Component& component);
    void destroyObjectNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void compact();
    // The list that orders `transform` among its siblings: its parent's children or the roots.
    std::vector<Transform*>& siblingsOf(const Transform& transform);
    void addRoot(Transform& transform) { roots.push_back(&transform); }
    void removeRoot(const Transform& transform);
    // Moves `object` and its descendants into `target` (their components with them).
    void moveHierarchyTo(GameObject& object, Scene& target);

    std::string sceneName;
    int index;
    std::vector<std::unique_ptr<GameObject>> objects; // nullptr = freed, compacted at the frame's end
    std::vector<Transform*> roots;                    // the root transforms in sibling order
    // Per frame step (Component::Phase), its components in creation order; nullptr = removed.
    // The start list holds those not started yet (started ones leave it at the frame's end).
    std::array<std::vector<Component*>, FRAME_PHASE_COUNT> phaseLists;
    std::array<bool, FRAME_PHASE_COUNT> phaseListHasGaps{};
    std::vector<PendingDestroy<GameObject>> pendingObjects;
    std::vector<PendingDestroy<Component>> pendingComponents;
    bool hasRemovedObjects = false;
    int objectsDestroyingNow = 0;

    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DontDestroyOnLoad(GameObject*);
    friend class SceneManager;
};

} // namespace engine

// GameObject.h defines the member templates that need the complete GameObject.
#include "engine/core/GameObject.h"
