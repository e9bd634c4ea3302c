#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class Transform;

// A named object of a scene with one Transform and any number of components. Its scene owns it
// (the parent only orders it); destroying a parent destroys its children. Objects are made with
// `create` and removed with `Destroy`, which takes effect at the end of the frame.
class GameObject : public Object {
public:
    ~GameObject() override;

    // Makes an active object in the active scene, under `parent` when given (at the parent's
    // origin, local values identity). `transform` replaces the plain Transform (a RectTransform
    // for user-interface objects).
    static GameObject& create(std::string name, Transform* parent = nullptr,
                              std::unique_ptr<Transform> transform = nullptr);

    const std::string& name() const { return objectName; }
    void setName(std::string name) { objectName = std::move(name); }
    const std::string& tag() const { return objectTag; }
    void setTag(std::string tag) { objectTag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return objectTag == tag; }
    int layer() const { return objectLayer; }
    void setLayer(int layer) { objectLayer = layer; }

    bool activeSelf() const { return isActiveSelf; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const { return isActiveInHierarchy; }
    // Activating wakes and enables the components of the newly active part of the hierarchy;
    // deactivating disables them and stops their routines.
    void setActive(bool active);

    Transform& transform() const { return *transformComponent; }
    Scene& scene() const { return *ownerScene; }

    // Adds a component built from `args`; it wakes (and is enabled) at once if the object is active.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->phases = Component::phasesOf<T>();
        component->componentType = ComponentType::of<T>();
        T& result = *component;
        attach(std::move(component));
        return result;
    }
    // The first component of type T (or derived), or nullptr.
    template <class T> T* getComponent() const {
        for (const auto& component : componentList) {
            if (auto* match = component->template as<T>()) {
                return match;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> result;
        for (const auto& component : componentList) {
            if (auto* match = component->template as<T>()) {
                result.push_back(match);
            }
        }
        return result;
    }
    // Depth-first over this object and its descendants (inactive ones only when asked).
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visitHierarchy(includeInactive, [&](const GameObject& object) {
            if (!found) {
                found = object.getComponent<T>();
            }
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        visitHierarchy(includeInactive, [&](const GameObject& object) {
            for (T* match : object.getComponents<T>()) {
                result.push_back(match);
            }
            return true;
        });
        return result;
    }
    // This object or the nearest ancestor with a component of type T.
    template <class T> T* getComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    // The first active object with this name in any loaded scene; a path "a/b" walks from a root.
    static GameObject* find(std::string_view nameOrPath);
    // The first active component of type T in any loaded scene.
    template <class T> static T* findObjectOfType();

private:
    GameObject(std::string name, Scene& scene);
    void attach(std::unique_ptr<Component> component);
    // Calls visit(object) depth-first; visit returns false to stop.
    template <class Visit> bool visitHierarchy(bool includeInactive, Visit&& visit) const;
    // Recomputes activeInHierarchy after this object or an ancestor changed, waking or disabling
    // the components of whatever part of the hierarchy changed state.
    void refreshActiveInHierarchy();
    void wakeComponents();
    void sleepComponents();

    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool isActiveSelf = true;
    bool isActiveInHierarchy = true;
    Scene* ownerScene = nullptr;
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> componentList;
    std::size_t sceneSlot = 0; // index in the owning scene's object list

    friend class Scene;
    friend class Transform;
    friend class Component;
};

// Removes an object (with its children) or a component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

} // namespace engine

#include "engine/core/Scene.h"
// Transform.h defines the member templates that walk the hierarchy.
#include "engine/core/Transform.h"

namespace engine {

template <class T> T* GameObject::findObjectOfType() {
    for (Scene* scene : Scene::loadedScenes()) {
        if (T* match = scene->findObjectOfType<T>()) {
            return match;
        }
    }
    return nullptr;
}

template <class T> T* Scene::findObjectOfType() const {
    for (const auto& object : objects) {
        if (object == nullptr) {
            continue;
        }
        for (const auto& component : object->components()) {
            if (auto* match = component->template as<T>(); match && isLive(*component)) {
                return match;
            }
        }
    }
    return nullptr;
}

inline Transform& Component::transform() const {
    return owner->transform();
}

inline bool Component::isActiveAndEnabled() const {
    return isEnabled && owner != nullptr && owner->activeInHierarchy();
}

template <class T> T* Component::getComponent() const {
    return owner->getComponent<T>();
}

} // namespace engine
