#pragma once

#include "engine/platform/Platform.h"

#include <chrono>

namespace engine {

// A platform without a window: every frame covers `secondsPerFrame` (1/60 s by default) and frames
// follow each other as fast as the machine allows, or at that pace when `paceInRealtime` is set.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(float secondsPerFrame = 1.0f / 60.0f, bool paceInRealtime = false);

    bool pumpEvents() override { return true; }
    float nextFrameSeconds() override { return frameSeconds; }
    void present() override;

private:
    float frameSeconds;
    bool realtime;
    std::chrono::steady_clock::time_point nextFrameDue;
};

} // namespace engine
