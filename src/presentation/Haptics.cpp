/*
 * Keeps one process-wide haptics object, created on first use, and swaps in NoHaptics for null so
 * that device() has something to return.
 */
#include "src/presentation/Haptics.h"

#include "src/presentation/NoHaptics.h"

namespace lanes {

namespace {

std::unique_ptr<Haptics>& installed() {
    static std::unique_ptr<Haptics> haptics = std::make_unique<NoHaptics>();
    return haptics;
}

} // namespace

Haptics& Haptics::device() {
    return *installed();
}

void Haptics::setDevice(std::unique_ptr<Haptics> haptics) {
    // The assignment destroys the previous object, so a reference from device() must not be kept
    // across this call.
    installed() = haptics ? std::move(haptics) : std::make_unique<NoHaptics>();
}

} // namespace lanes
