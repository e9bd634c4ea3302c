/*
 * Builds game objects, hands them to a scene that owns them, and keeps each object's cached active
 * state in step with its ancestors. Creation links the transform into the hierarchy, gives the
 * object to the scene, then attaches the transform as first component, which may wake it.
 * Activation changes flow downwards: an object's own components first, then its children.
 * Destruction is only marked here; the scene carries it out in the frame's destroy step.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <fmt/format.h>

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : objectName(std::move(name)), ownerScene(&scene) {}

GameObject::~GameObject() {
    // One at a time from the back, so a component's destructor still sees a consistent list and the
    // transform (always first) goes last.
    while (!componentList.empty()) {
        // Taken out of the list before it dies: `last` is destroyed at the closing brace, after
        // pop_back.
        std::unique_ptr<Component> last = std::move(componentList.back());
        componentList.pop_back();
    }
}

GameObject& GameObject::create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    Scene& scene = parent ? parent->gameObject().scene() : SceneManager::activeScene();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene));
    GameObject& created = *object;
    if (!transform) {
        transform = std::make_unique<Transform>();
    }
    created.transformComponent = transform.get();
    // The transform bypasses addComponent, so its record is set here; typeid of the object gives
    // the derived class when one was passed in.
    transform->componentType = ComponentType::of(typeid(*transform));
    // The place in the hierarchy comes first, so that components see the right activeInHierarchy.
    if (parent) {
        transform->parentTransform = parent;
        parent->childList.push_back(transform.get());
        created.isActiveInHierarchy = parent->gameObject().activeInHierarchy();
    } else {
        scene.addRoot(*transform);
    }
    // `object` gives up ownership here, so the rest goes through `created`.
    scene.adopt(std::move(object));
    created.attach(std::move(transform));
    return created;
}

void GameObject::setActive(bool active) {
    if (isActiveSelf == active) {
        return;
    }
    isActiveSelf = active;
    refreshActiveInHierarchy();
}

// The owner, the list entry and the scene registration are in place before wake, so a callback can
// already use them. On an inactive object the wake is left to wakeComponents.
void GameObject::attach(std::unique_ptr<Component> component) {
    component->owner = this;
    Component& added = *component;
    componentList.push_back(std::move(component));
    if (!added.isPassive()) {
        ownerScene->registerComponent(added);
    }
    if (isActiveInHierarchy) {
        added.wake();
    }
}

void GameObject::refreshActiveInHierarchy() {
    const Transform* parent = transformComponent->parent();
    // Under an inactive parent, setActive(true) sets isActiveSelf but still yields false here, so
    // nothing wakes until the parent does.
    const bool active = isActiveSelf && (parent == nullptr || parent->gameObject().isActiveInHierarchy);
    if (active == isActiveInHierarchy) {
        return; // nothing below changes either
    }
    // Stored before any callback runs: the loops below watch this flag to stop when a callback
    // flips it back.
    isActiveInHierarchy = active;
    if (active) {
        wakeComponents();
    } else {
        sleepComponents();
    }
    // A copy: callbacks of the children may move them elsewhere in the hierarchy.
    const std::vector<Transform*> children = transformComponent->childList;
    for (Transform* child : children) {
        // A child that an earlier callback moved to another parent is skipped.
        if (child->parentTransform == transformComponent) {
            child->gameObject().refreshActiveInHierarchy();
        }
    }
}

void GameObject::wakeComponents() {
    // By index and re-checking the state: callbacks may add components or deactivate the object.
    for (std::size_t i = 0; i < componentList.size() && isActiveInHierarchy; ++i) {
        componentList[i]->wake();
    }
}

void GameObject::sleepComponents() {
    for (std::size_t i = 0; i < componentList.size() && !isActiveInHierarchy; ++i) {
        componentList[i]->sleep();
    }
}

GameObject* GameObject::find(std::string_view nameOrPath) {
    for (Scene* scene : Scene::loadedScenes()) {
        if (GameObject* found = scene->find(nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

void Destroy(GameObject* object) {
    if (object == nullptr || object->isDestroyPending()) {
        return;
    }
    object->scene().markForDestroy(*object);
}

void Destroy(Component* component) {
    if (component == nullptr || component->isDestroyPending()) {
        return;
    }
    // Every object needs its transform for its whole life, since transform() dereferences it
    // unchecked.
    if (component == &component->gameObject().transform()) {
        Log::warning(fmt::format("The transform of \"{}\" cannot be destroyed; destroy the object instead",
                                 component->name()));
        return;
    }
    component->gameObject().scene().markForDestroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) {
        return;
    }
    if (object->transform().parent() != nullptr) {
        Log::warning(
            fmt::format("DontDestroyOnLoad only keeps root objects; \"{}\" has a parent", object->name()));
        return;
    }
    Scene& kept = SceneManager::dontDestroyOnLoadScene();
    Scene& current = object->scene();
    if (&current == &kept) {
        return;
    }
    // Leaves the old scene's roots before the hierarchy changes scene, and joins the new roots
    // after.
    current.removeRoot(object->transform());
    current.moveHierarchyTo(*object, kept);
    kept.addRoot(object->transform());
}

} // namespace engine
