#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vec.h"

namespace lanes {

// Makes a button breathe: from enable to disable its scale swells to 1.05 in x and y along the
// curve, over and over, from the scale it had when it woke.
class ButtonBreathe : public engine::Component {
public:
    static constexpr float BREATHE_SECONDS = 4;
    static constexpr float BREATHE_SCALE = 1.05f;

    engine::AnimationCurve breatheCurve = engine::AnimationCurve::easeInOut();

    void awake() override;
    void onEnable() override;

private:
    engine::Routine breathe();

    engine::Vec3 startScale{1, 1, 1};
};

} // namespace lanes
