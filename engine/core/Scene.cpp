/*
 * Owns a scene's objects, runs their components through the steps of a frame and tears them down.
 * Objects and components remember their slot in the scene's lists, so removing one only writes a
 * nullptr there; compact later closes the gaps and renumbers the slots, which keeps indices steady
 * while a phase walks a list. Destroy requests are queued by markForDestroy and carried out by
 * processDestroyed, whereas destroyAll empties the scene at once. Both free objects through
 * destroyObjectNow, which runs the callbacks before it detaches and frees a hierarchy.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {
namespace {

// `object` and its descendants, parents before children.
void collectHierarchy(GameObject& object, std::vector<GameObject*>& into) {
    into.push_back(&object);
    for (Transform* child : object.transform().children()) {
        collectHierarchy(child->gameObject(), into);
    }
}

// Enough passes for teardown callbacks that make objects of their own, few enough to end a loop
// of callbacks that always make another.
constexpr int MAXIMUM_TEARDOWN_PASSES = 64;

} // namespace

Scene::Scene(std::string name, int buildIndex) : sceneName(std::move(name)), index(buildIndex) {}

// Scenes are emptied with destroyAll before they go; whatever is left is freed without callbacks.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootGameObjects() const {
    std::vector<GameObject*> result;
    result.reserve(roots.size());
    for (Transform* root : roots) {
        result.push_back(&root->gameObject());
    }
    return result;
}

std::size_t Scene::objectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects.begin(), objects.end(), [](const auto& object) { return object != nullptr; }));
}

// A plain name is looked up among all objects, not just roots; since a leading slash is dropped
// first, "/a" behaves like "a". For "a/b/c" the root must be named "a" and "b/c" goes to
// Transform::find, while "a/" leaves an empty rest and yields the root itself. When several roots
// share the name, the search goes on to the next if one lacks the path or the object found there
// is inactive.
GameObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.starts_with('/')) {
        nameOrPath.remove_prefix(1);
    }
    const std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& object : objects) {
            if (object && object->activeInHierarchy() && object->name() == nameOrPath) {
                return object.get();
            }
        }
        return nullptr;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    const std::string_view rest = nameOrPath.substr(slash + 1);
    for (Transform* root : roots) {
        if (root->name() != rootName) {
            continue;
        }
        const Transform* found = rest.empty() ? root : root->find(rest);
        if (found && found->gameObject().activeInHierarchy()) {
            return &found->gameObject();
        }
    }
    return nullptr;
}

std::vector<Scene*> Scene::loadedScenes() {
    return {&SceneManager::activeScene(), &SceneManager::dontDestroyOnLoadScene()};
}

// The phases walk their list by index up to its length when they began: components added during a
// phase wait for the next one, and removed ones leave a nullptr until the frame's end.
template <class Callback> void Scene::runPhase(FramePhase phase, Callback callback) {
    std::vector<Component*>& list = phaseLists[static_cast<std::size_t>(phase)];
    for (std::size_t i = 0, count = list.size(); i < count; ++i) {
        Component* component = list[i];
        // Tested right before each call, so a component that an earlier callback in this phase
        // disabled or removed is skipped.
        if (component && component->started && isLive(*component)) {
            callback(*component);
        }
    }
}

void Scene::runFixedUpdate() {
    runPhase(FramePhase::FixedUpdate, [](Component& component) { component.fixedUpdate(); });
}

void Scene::runStart() {
    const std::size_t startIndex = static_cast<std::size_t>(FramePhase::Start);
    std::vector<Component*>& list = phaseLists[startIndex];
    for (std::size_t i = 0, count = list.size(); i < count; ++i) {
        Component* component = list[i];
        if (component && !component->started && component->awoken && isLive(*component)) {
            // Set before the call: if start moves the object to another scene, registerComponent
            // sees the flag and does not list the component for a second start.
            component->started = true;
            component->start();
        }
    }
    // Started components leave the list (start may have removed or added some meanwhile).
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* component = list[i];
        // Components that were not live or not awoken stay listed and are tried again in the next
        // runStart.
        if (component && component->started) {
            component->phaseSlots[startIndex] = Component::NO_SLOT;
            list[i] = nullptr;
            phaseListHasGaps[startIndex] = true;
        }
    }
}

void Scene::runUpdate() {
    runPhase(FramePhase::Update, [](Component& component) { component.update(); });
}

void Scene::runLateUpdate() {
    runPhase(FramePhase::LateUpdate, [](Component& component) { component.lateUpdate(); });
}

void Scene::processDestroyed() {
    // Teardown callbacks may destroy more; those go in the same frame.
    for (int pass = 0; pass < MAXIMUM_TEARDOWN_PASSES; ++pass) {
        if (pendingObjects.empty() && pendingComponents.empty()) {
            break;
        }
        // Taking the queue out first lets callbacks add requests to the emptied member without
        // disturbing this loop; the next pass picks them up. An expired token means the target is
        // already freed, as when it was marked twice or went with its object.
        const auto components = std::exchange(pendingComponents, {});
        for (const auto& pending : components) {
            if (!pending.token.expired()) {
                destroyComponentNow(*pending.target);
            }
        }
        const auto doomed = std::exchange(pendingObjects, {});
        for (const auto& pending : doomed) {
            if (!pending.token.expired()) {
                destroyObjectNow(*pending.target);
            }
        }
    }
    compact();
}

void Scene::destroyAll() {
    for (int pass = 0; pass < MAXIMUM_TEARDOWN_PASSES && !roots.empty(); ++pass) {
        // A snapshot is needed because destroyObjectNow takes roots out of the list.
        std::vector<PendingDestroy<GameObject>> doomed;
        doomed.reserve(roots.size());
        for (Transform* root : roots) {
            doomed.push_back({&root->gameObject(), root->gameObject().lifeToken()});
        }
        for (const auto& pending : doomed) {
            // Only objects still in this scene: a callback may have kept one with DontDestroyOnLoad.
            if (!pending.token.expired() && pending.target->ownerScene == this) {
                destroyObjectNow(*pending.target);
            }
        }
    }
    if (!roots.empty()) {
        Log::error(
            fmt::format("Scene \"{}\": teardown callbacks kept making objects; freeing the rest", sceneName));
        roots.clear();
        objects.clear();
        // These lists hold plain pointers to components of the objects just freed.
        for (std::vector<Component*>& list : phaseLists) {
            list.clear();
        }
    }
    pendingObjects.clear();
    pendingComponents.clear();
    compact();
}

bool Scene::isLive(const Component& component) const {
    return component.isEnabled && component.owner != nullptr && component.owner->isActiveInHierarchy;
}

void Scene::adopt(std::unique_ptr<GameObject> object) {
    object->ownerScene = this;
    object->sceneSlot = objects.size();
    objects.push_back(std::move(object));
}

// The slot keeps a nullptr until compact, so the slots of the other objects stay right. Ownership
// passes to the caller, and dropping the result frees the object.
std::unique_ptr<GameObject> Scene::release(GameObject& object) {
    std::unique_ptr<GameObject> released = std::move(objects[object.sceneSlot]);
    hasRemovedObjects = true;
    return released;
}

void Scene::registerComponent(Component& component) {
    for (std::size_t phase = 0; phase < FRAME_PHASE_COUNT; ++phase) {
        // A component that has already started is not listed for start again when it moves to
        // another scene.
        const bool waitsForStart = phase != static_cast<std::size_t>(FramePhase::Start) || !component.started;
        if ((component.phases & phaseBit(static_cast<FramePhase>(phase))) != 0 && waitsForStart) {
            component.phaseSlots[phase] = phaseLists[phase].size();
            phaseLists[phase].push_back(&component);
        }
    }
}

void Scene::unregisterComponent(Component& component) {
    for (std::size_t phase = 0; phase < FRAME_PHASE_COUNT; ++phase) {
        std::vector<Component*>& list = phaseLists[phase];
        const std::size_t slot = component.phaseSlots[phase];
        // Only an entry that really is this component is cleared, so a second call changes
        // nothing. Writing nullptr instead of erasing keeps the indices of a phase that is
        // running.
        if (slot < list.size() && list[slot] == &component) {
            list[slot] = nullptr;
            phaseListHasGaps[phase] = true;
        }
        component.phaseSlots[phase] = Component::NO_SLOT;
    }
}

void Scene::markForDestroy(GameObject& object) {
    object.markDestroyPending();
    pendingObjects.push_back({&object, object.lifeToken()});
}

void Scene::markForDestroy(Component& component) {
    component.markDestroyPending();
    pendingComponents.push_back({&component, component.lifeToken()});
}

void Scene::destroyObjectNow(GameObject& object) {
    // Counted until the objects are freed: the callbacks below may ask whether something is going.
    struct Counted {
        int& count;
        explicit Counted(int& counter) : count(++counter) {}
        ~Counted() { --count; }
    } counted(objectsDestroyingNow);
    object.markDestroyPending();
    std::vector<GameObject*> doomed;
    collectHierarchy(object, doomed);
    // Every callback first, while the whole hierarchy still exists.
    for (GameObject* member : doomed) {
        // The size is read anew each time, as a callback may add components to the object.
        for (std::size_t i = 0; i < member->componentList.size(); ++i) {
            Component& component = *member->componentList[i];
            component.sleep();
            if (component.awoken && !component.isDestroyPending()) {
                // Marked before the call so that a nested destroy of the same object does not run
                // onDestroy again.
                component.markDestroyPending();
                component.onDestroy();
            }
        }
    }
    // The callbacks may have moved objects in or out, so the hierarchy is walked again.
    doomed.clear();
    collectHierarchy(object, doomed);
    // Read after the callbacks, since one of them may have moved the object to another scene.
    Scene& home = object.scene();
    if (Transform* parent = object.transform().parentTransform) {
        std::erase(parent->childList, &object.transform());
    } else {
        home.removeRoot(object.transform());
    }
    for (GameObject* member : doomed) {
        for (const auto& component : member->componentList) {
            member->ownerScene->unregisterComponent(*component);
        }
    }
    // Children first; no destructor walks the hierarchy, so the order is only for tidiness.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        std::unique_ptr<GameObject> freed = (*it)->ownerScene->release(**it);
    }
}

void Scene::destroyComponentNow(Component& component) {
    component.sleep();
    if (component.awoken) {
        component.onDestroy();
    }
    GameObject& object = component.gameObject();
    object.ownerScene->unregisterComponent(component);
    auto& list = object.componentList;
    const auto position = std::find_if(list.begin(), list.end(), [&component](const auto& candidate) {
        return candidate.get() == &component;
    });
    if (position != list.end()) {
        // Holding the component here delays its destructor until its entry has left the list.
        std::unique_ptr<Component> freed = std::move(*position);
        list.erase(position);
    }
}

void Scene::compact() {
    for (std::size_t phase = 0; phase < FRAME_PHASE_COUNT; ++phase) {
        if (!phaseListHasGaps[phase]) {
            continue;
        }
        phaseListHasGaps[phase] = false;
        std::vector<Component*>& list = phaseLists[phase];
        // Order is kept while the slots shift: [A, nullptr, C] becomes [A, C] and C's slot goes
        // from 2 to 1. Without the renumbering, unregisterComponent would miss C and leave its
        // pointer in the list after C is freed.
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i]->phaseSlots[phase] = i;
        }
    }
    if (hasRemovedObjects) {
        hasRemovedObjects = false;
        std::erase(objects, nullptr);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            objects[i]->sceneSlot = i;
        }
    }
}

std::vector<Transform*>& Scene::siblingsOf(const Transform& transform) {
    return transform.parentTransform ? transform.parentTransform->childList : roots;
}

void Scene::removeRoot(const Transform& transform) {
    std::erase(roots, &transform);
}

void Scene::moveHierarchyTo(GameObject& object, Scene& target) {
    std::vector<GameObject*> moving;
    collectHierarchy(object, moving);
    for (GameObject* member : moving) {
        for (const auto& component : member->componentList) {
            if (!component->isPassive()) {
                // The old entry must go first: registering overwrites phaseSlots, and without the
                // old slot this scene would keep a pointer to a component it no longer owns.
                unregisterComponent(*component);
                target.registerComponent(*component);
            }
            if (component->isDestroyPending()) {
                // The request is queued again in the target, since this scene may drop its own
                // queue in destroyAll. If both scenes process it, the later one finds the token
                // expired.
                target.pendingComponents.push_back({component.get(), component->lifeToken()});
            }
        }
        if (member->isDestroyPending()) {
            target.pendingObjects.push_back({member, member->lifeToken()});
        }
        // release reads sceneSlot before adopt overwrites it. Neither touches the roots, so both
        // scenes' root lists are left to the caller.
        target.adopt(release(*member));
    }
}

} // namespace engine
