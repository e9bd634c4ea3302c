#pragma once

#include "engine/core/ComponentType.h"
#include "engine/core/FramePhase.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <string>

namespace engine {

class GameObject;
class Transform;
class Collider;

// A behaviour attached to a game object. The engine calls the virtual callbacks in the frame order
// of `EngineLoop`: `awake` once when the object is first active (at once for a component added to an
// active object), `onEnable`/`onDisable` when the component becomes active and enabled or stops
// being so, `start` once before its first `update`, `onDestroy` when it is removed. Nothing per
// frame (fixedUpdate, update, lateUpdate) runs before `start`; a component added during a frame
// starts at the next frame's start step.
// A scene singleton keeps `static Ref<T> instance`, set in `awake`.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    // The game object's name.
    const std::string& name() const;

    bool enabled() const { return isEnabled; }
    // Enabling or disabling calls onEnable / onDisable when the object is active.
    void setEnabled(bool enabled);
    // Enabled, and its game object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts `routine` on this component: it runs at once up to its first wait and is then resumed
    // by the engine until it ends, this component's object is deactivated or destroyed, or it is
    // stopped. Refused (with a warning) while the object is inactive.
    RoutineHandle startCoroutine(Routine routine);
    // Stops a routine of this component; its frames are destroyed, no end value is applied.
    void stopCoroutine(RoutineHandle handle);
    void stopAllCoroutines();

    template <class T> T* getComponent() const;

    // This component as a T (T or a class derived from it), or nullptr: a dynamic_cast whose
    // failures are answered from the record of the component's class.
    template <class T> T* as() {
        if (componentType != nullptr && !componentType->holds<T>(*this)) {
            return nullptr;
        }
        return dynamic_cast<T*>(this);
    }
    template <class T> const T* as() const { return const_cast<Component*>(this)->as<const T>(); }

    // Callbacks overridden by behaviours.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& other) { (void)other; }

    // Whether the engine's per-frame lists should skip this component (Transform and pure data
    // components say true, so they cost nothing per frame).
    virtual bool isPassive() const { return false; }

    // The frame steps whose callbacks class T overrides (found from T's own members when it is
    // added, so that a scene walks only the components with something to do in each step). A class
    // that updates in any way also takes part in the start step, which opens its updates.
    template <class T> static constexpr FramePhaseSet phasesOf();

private:
    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;                   // onEnable ran without a matching onDisable
    const ComponentType* componentType = nullptr; // the record of its concrete class, when known
    FramePhaseSet phases = ALL_FRAME_PHASES;      // the steps of its class; see phasesOf
    std::array<std::size_t, FRAME_PHASE_COUNT> phaseSlots{NO_SLOT, NO_SLOT, NO_SLOT,
                                                          NO_SLOT}; // index per step list
    int routineCount = 0; // routines of this component the scheduler still holds

    static constexpr std::size_t NO_SLOT = static_cast<std::size_t>(-1);
    void wake();
    void sleep();

    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;
};

// A callback counts as T's own unless it is plainly Component's empty one; one that T hides from
// the outside (a private override) counts as its own.
template <class T> constexpr FramePhaseSet Component::phasesOf() {
    using Inherited = void (Component::*)();
    const bool starts = !requires {
        { &T::start } -> std::same_as<Inherited>;
    };
    const bool fixedUpdates = !requires {
        { &T::fixedUpdate } -> std::same_as<Inherited>;
    };
    const bool updates = !requires {
        { &T::update } -> std::same_as<Inherited>;
    };
    const bool lateUpdates = !requires {
        { &T::lateUpdate } -> std::same_as<Inherited>;
    };
    const bool opensUpdates = starts || fixedUpdates || updates || lateUpdates;
    const unsigned set = (opensUpdates ? phaseBit(FramePhase::Start) : 0u) |
                         (fixedUpdates ? phaseBit(FramePhase::FixedUpdate) : 0u) |
                         (updates ? phaseBit(FramePhase::Update) : 0u) |
                         (lateUpdates ? phaseBit(FramePhase::LateUpdate) : 0u);
    return static_cast<FramePhaseSet>(set);
}

} // namespace engine

// GameObject.h defines the member templates that need the complete GameObject.
#include "engine/core/GameObject.h"
