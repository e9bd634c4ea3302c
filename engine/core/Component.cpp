/*
 * Pairs the enable callbacks and passes routines to the shared RoutineScheduler. setEnabled, wake
 * and sleep all consult enabledCalled, so onEnable is not repeated without an onDisable between.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

#include <fmt/format.h>

namespace engine {

Component::~Component() {
    RoutineScheduler::instance().stopAll(*this);
}

const std::string& Component::name() const {
    return owner->name();
}

void Component::setEnabled(bool enabled) {
    if (isEnabled == enabled) {
        return;
    }
    // Recorded even while the object is inactive or not yet awoken; wake reads it later.
    isEnabled = enabled;
    if (owner == nullptr || !owner->activeInHierarchy() || !awoken) {
        return;
    }
    if (enabled && !enabledCalled) {
        // Set before the callback, so a setEnabled call made inside onEnable sees the current
        // state.
        enabledCalled = true;
        onEnable();
    } else if (!enabled && enabledCalled) {
        enabledCalled = false;
        onDisable();
    }
}

RoutineHandle Component::startCoroutine(Routine routine) {
    if (owner == nullptr || !owner->activeInHierarchy()) {
        Log::warning(fmt::format("A routine cannot start on \"{}\": the object is inactive",
                                 owner ? owner->name() : std::string("a detached component")));
        return {};
    }
    return RoutineScheduler::instance().start(*this, std::move(routine));
}

void Component::stopCoroutine(RoutineHandle handle) {
    RoutineScheduler::instance().stop(*this, handle);
}

void Component::stopAllCoroutines() {
    RoutineScheduler::instance().stopAll(*this);
}

void Component::wake() {
    if (!awoken) {
        awoken = true;
        awake();
    }
    // awake may have disabled the component or deactivated its object.
    if (isEnabled && !enabledCalled && owner->activeInHierarchy()) {
        enabledCalled = true;
        onEnable();
    }
}

void Component::sleep() {
    if (enabledCalled) {
        enabledCalled = false;
        onDisable();
    }
    // Runs even if the component was disabled, since disabling alone does not stop its routines.
    stopAllCoroutines();
}

} // namespace engine
