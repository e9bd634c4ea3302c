/*
 * Compares the storage status's change count each frame with the one last shown, and touches the
 * text and banner only when they differ. The first notice to awake survives scene loads and later
 * ones destroy themselves.
 */
#include "src/presentation/SaveFailureNotice.h"

#include "engine/core/GameObject.h"
#include "engine/storage/StorageStatus.h"
#include "engine/ui/Text.h"

namespace lanes {

void SaveFailureNotice::awake() {
    if (instance && instance.get() != this) {
        // The first scene can be loaded again; the notice already built stays.
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    refresh();
}

void SaveFailureNotice::update() {
    refresh();
}

void SaveFailureNotice::onDestroy() {
    // A duplicate being destroyed must leave the survivor registered.
    if (instance.get() == this) {
        instance.reset();
    }
}

bool SaveFailureNotice::isShown() const {
    return banner && banner->activeSelf();
}

void SaveFailureNotice::refresh() {
    // The count is stored only once both parts are set, so an early change still gets shown.
    if (!message || !banner || shownChange == engine::StorageStatus::changeCount()) {
        return;
    }
    shownChange = engine::StorageStatus::changeCount();
    const auto& failure = engine::StorageStatus::currentFailure();
    if (failure) {
        message->text = engine::StorageStatus::messageFor(*failure);
    }
    banner->setActive(failure.has_value());
}

} // namespace lanes
