#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>

namespace lanes {

// The small waiting indicator of every video button. While visible after Initialize it turns and
// asks its test every few seconds; once the test answers no, it runs its stop action and hides.
class Spinner : public engine::Component {
public:
    static constexpr float TURN_DEGREES = -90;
    static constexpr float TURN_SECONDS = 0.3f;

    std::function<void()> onStoppedSpinning = [] {};
    // True while the wait goes on.
    std::function<bool()> checkIfShouldSpin;
    int secondsBetweenCheck = 1;
    bool hasBeenInitialized = false;

    // Stores the test, its interval and the stop action, and starts spinning when visible.
    void Initialize(std::function<bool()> initCheckIfShouldSpin, int initSecondsBetweenCheck,
                    std::function<void()> initOnStoppedSpinning);

    void onEnable() override;
    void onDisable() override;

private:
    void startSpinning();
    engine::Routine turn();
    engine::Routine check();

    engine::RoutineHandle turning;
    engine::RoutineHandle checking;
};

} // namespace lanes
