#pragma once

#include "src/presentation/Haptics.h"

namespace lanes {

// The haptics of a machine without any: unsupported, so vibration stays off and its switch hidden.
class NoHaptics : public Haptics {
public:
    // Always false.
    bool isSupported() const override { return false; }
    // Nothing to prepare.
    void initialize() override {}
    // Nothing to give back.
    void release() override {}
    // Plays nothing.
    void play(HapticKind) override {}
};

} // namespace lanes
