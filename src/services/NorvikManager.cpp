/*
 * Bootstraps the services from a scene object and drives them each frame. The first awake claims
 * the instance, survives scene loads and starts analytics, then adverts; update passes real time
 * to the advert manager and can log the frame rate.
 */
#include "src/services/NorvikManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/NorvikAnalyticsManager.h"

#include <fmt/format.h>

namespace lanes {

namespace {

// Kept outside the object, so a later bootstrap object does not start the services again after the
// first is destroyed.
bool initializedOnce = false;

} // namespace

void NorvikManager::awake() {
    if (instance && instance.get() != this) {
        // The first scene can be loaded again; the services keep the bootstrap they already have.
        engine::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    if (initializedOnce) {
        return;
    }
    initializedOnce = true;
    engine::Log::info("norvik manager init");
    // Analytics comes first so that a back end is installed before adverts or the event below
    // report anything.
    NorvikAnalyticsManager::Instance().Init();
    NorvikAdManager::Instance().initialize();
    NorvikAnalyticsManager::Instance().DesignEvent("Basic", "pre_start", "pre_start");
}

void NorvikManager::update() {
    const float elapsed = engine::Time::unscaledDeltaTime();
    NorvikAdManager::Instance().update(elapsed);
    if (!showFps) {
        return;
    }
    fpsSeconds += elapsed;
    ++fpsFrames;
    if (fpsSeconds >= 1.0f) {
        // The average over the elapsed window: 61 frames in 1.016 seconds log as 60.
        engine::Log::info(fmt::format("FPS: {0:.0f}", static_cast<float>(fpsFrames) / fpsSeconds));
        fpsSeconds = 0;
        fpsFrames = 0;
    }
}

void NorvikManager::onDestroy() {
    // A duplicate destroyed by awake also gets here and must not clear the surviving instance.
    if (instance.get() == this) {
        instance.reset();
    }
}

bool NorvikManager::servicesInitialized() {
    return initializedOnce;
}

void NorvikManager::resetForTests() {
    initializedOnce = false;
    instance.reset();
}

} // namespace lanes
