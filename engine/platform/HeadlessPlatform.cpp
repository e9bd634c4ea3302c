#include "engine/platform/HeadlessPlatform.h"

#include <thread>

namespace engine {

HeadlessPlatform::HeadlessPlatform(float secondsPerFrame, bool paceInRealtime)
    : frameSeconds(secondsPerFrame), realtime(paceInRealtime),
      nextFrameDue(std::chrono::steady_clock::now()) {}

void HeadlessPlatform::present() {
    if (!realtime) {
        return;
    }
    nextFrameDue += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(frameSeconds));
    auto now = std::chrono::steady_clock::now();
    if (nextFrameDue > now) {
        std::this_thread::sleep_until(nextFrameDue);
    } else {
        // A slow frame does not make the following ones rush to catch up.
        nextFrameDue = now;
    }
}

} // namespace engine
