#pragma once

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vec.h"

namespace lanes {

// Moves and turns its object back and forth along curves: with t the engine time over
// `animationTime`, folded into 0 → 1 → 0, the local position is the start position plus the three
// position curves at t and the local angles the start angles plus the three rotation curves at t.
class AnimateObject : public engine::Component {
public:
    bool animatePosition = false;
    engine::AnimationCurve positionCurveX;
    engine::AnimationCurve positionCurveY;
    engine::AnimationCurve positionCurveZ;
    bool animateRotation = false;
    engine::AnimationCurve rotationCurveX;
    engine::AnimationCurve rotationCurveY;
    engine::AnimationCurve rotationCurveZ;
    float animationTime = 1;

    void setPositionCurves(engine::AnimationCurve x, engine::AnimationCurve y, engine::AnimationCurve z);
    void setRotationCurves(engine::AnimationCurve x, engine::AnimationCurve y, engine::AnimationCurve z);
    // Turns on the position animation when a position curve has keys and the rotation animation when
    // a rotation curve has; with `offsetFromCurrentTransform` the present pose becomes the start.
    void startAnimation(float animationTime = 1, bool offsetFromCurrentTransform = false);
    // Turns both animations off; the object stays where it is.
    void stopAnimation();

    // The engine time folded back and forth into [0, 1] by `animationTime`.
    static float pingPong(double time, float animationTime);

    void start() override;
    void update() override;

private:
    void captureStartPose();

    engine::Vec3 startPosition{0, 0, 0};
    engine::Vec3 startAngles{0, 0, 0};
};

} // namespace lanes
