/*
 * Adds curve offsets to a remembered start pose on each update. startAnimation chooses which parts
 * move by looking at which curves have keys, and update folds the engine time into a position on
 * those curves. Offsets are always added to the stored pose and not to the current one, so they do
 * not build up from frame to frame.
 */
#include "src/presentation/AnimateObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"

#include <cmath>

namespace lanes {

namespace {

float at(const engine::AnimationCurve& curve, float t) {
    // An axis without a curve gets no offset and stays at its start value.
    return curve.empty() ? 0.0f : curve.evaluate(t);
}

} // namespace

void AnimateObject::setPositionCurves(engine::AnimationCurve x, engine::AnimationCurve y,
                                      engine::AnimationCurve z) {
    positionCurveX = std::move(x);
    positionCurveY = std::move(y);
    positionCurveZ = std::move(z);
}

void AnimateObject::setRotationCurves(engine::AnimationCurve x, engine::AnimationCurve y,
                                      engine::AnimationCurve z) {
    rotationCurveX = std::move(x);
    rotationCurveY = std::move(y);
    rotationCurveZ = std::move(z);
}

void AnimateObject::startAnimation(float time, bool offsetFromCurrentTransform) {
    animatePosition = !positionCurveX.empty() || !positionCurveY.empty() || !positionCurveZ.empty();
    animateRotation = !rotationCurveX.empty() || !rotationCurveY.empty() || !rotationCurveZ.empty();
    // Otherwise the earlier start pose stays in use, so restarting in mid-swing does not shift the
    // path.
    if (offsetFromCurrentTransform) {
        captureStartPose();
    }
    animationTime = time;
}

void AnimateObject::stopAnimation() {
    animatePosition = false;
    animateRotation = false;
}

float AnimateObject::pingPong(double time, float animationTime) {
    if (animationTime <= 0) {
        return 0;
    }
    // With an animationTime of 2, a time of 3 gives a cycle of 1.5 and so 0.5 on the way back.
    const double cycle = std::fmod(time / animationTime, 2.0);
    return static_cast<float>(cycle <= 1.0 ? cycle : 2.0 - cycle);
}

void AnimateObject::start() {
    captureStartPose();
}

void AnimateObject::update() {
    if (!animatePosition && !animateRotation) {
        return;
    }
    // The phase follows the engine's clock and not the moment of starting, so a motion can begin
    // partway along its curves.
    const float t = pingPong(engine::Time::time(), animationTime);
    if (animatePosition) {
        transform().setLocalPosition(startPosition + engine::Vec3(at(positionCurveX, t),
                                                                  at(positionCurveY, t),
                                                                  at(positionCurveZ, t)));
    }
    if (animateRotation) {
        transform().setLocalRotation(engine::Rotation::fromEuler(
            startAngles + engine::Vec3(at(rotationCurveX, t), at(rotationCurveY, t), at(rotationCurveZ, t))));
    }
}

void AnimateObject::captureStartPose() {
    startPosition = transform().localPosition();
    startAngles = transform().localEulerAngles();
}

} // namespace lanes
