#include "src/presentation/DestroyAfterSeconds.h"

#include "engine/core/GameObject.h"

namespace lanes {

void DestroyAfterSeconds::start() {
    // The countdown is a routine of this component, so disabling the object stops it for good.
    startCoroutine(destroyLater());
}

engine::Routine DestroyAfterSeconds::destroyLater() {
    co_await engine::waitForSeconds(secondsToDestroy);
    engine::Destroy(&gameObject());
}

} // namespace lanes
