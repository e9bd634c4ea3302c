#pragma once

#include <memory>

namespace lanes {

// The named haptic patterns the game asks for.
enum class HapticKind {
    LightImpact,  // a wall cleared, a race started, a letter block laid, a reward diamond arriving
    MediumImpact, // a bonus cylinder touched
    HeavyImpact,
};

// The device's haptics facility. The desktop has none (NoHaptics); a platform with a rumble or
// haptic engine installs its own implementation with `setDevice` before the game scene wakes.
class Haptics {
public:
    virtual ~Haptics() = default;

    // True when the device can play haptic patterns at all.
    virtual bool isSupported() const = 0;
    // Prepares the facility for playing; called when the vibration controller is enabled.
    virtual void initialize() = 0;
    // Gives the facility back; called when the vibration controller is disabled.
    virtual void release() = 0;
    // Plays the pattern of `kind` once; never falls back to a plain vibration.
    virtual void play(HapticKind kind) = 0;

    // The facility in use (NoHaptics until a platform installs another).
    static Haptics& device();
    // Makes `haptics` the facility in use; nullptr puts back NoHaptics.
    static void setDevice(std::unique_ptr<Haptics> haptics);
};

} // namespace lanes
