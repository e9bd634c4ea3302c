#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vec.h"

namespace lanes {

// Rocks a button every two seconds: its angle about the screen axis swings by 5 degrees along the
// curve, from the angles it had when it woke, from enable to disable.
class ButtonWobble : public engine::Component {
public:
    static constexpr float PAUSE_SECONDS = 2;
    static constexpr float WOBBLE_SECONDS = 1.2f;
    static constexpr float WOBBLE_DEGREES = 5;

    engine::AnimationCurve buttonWaveCurve;

    void awake() override;
    void onEnable() override;

private:
    engine::Routine wobble();

    engine::Vec3 startAngles{0, 0, 0};
};

} // namespace lanes
