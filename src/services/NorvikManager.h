#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lanes {

// The services bootstrap object of the first scene: when it wakes it initialises the analytics
// back ends and the advert manager (once per process), reports the pre-start event, and then stays
// across scene loads, advancing the advert network by real time every frame.
class NorvikManager : public engine::Component {
public:
    static inline engine::Ref<NorvikManager> instance;

    // Scene setting: log the frame rate once a second.
    bool showFps = false;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Whether a bootstrap has initialised the services in this process.
    static bool servicesInitialized();
    // Forgets the initialisation so that a test can boot the services again.
    static void resetForTests();

private:
    float fpsSeconds = 0;
    int fpsFrames = 0;
};

} // namespace lanes
