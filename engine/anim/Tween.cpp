#include "engine/anim/Tween.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <limits>
#include <utility>

namespace engine {

namespace {

// The progress added in one frame. A tween without length has no middle: it jumps past its end at
// once instead of dividing by zero (which would leave progress undefined while time stands still).
float progressStep(float duration, int direction) {
    const float sign = direction < 0 ? -1.0f : 1.0f;
    if (duration <= 0) {
        return sign * std::numeric_limits<float>::infinity();
    }
    return Time::deltaTime() / duration * sign;
}

// Writes through `write` while the transform is alive; a destroyed target counts as none.
template <class Write> Tween::Apply whileAlive(Ref<Transform> target, Write write) {
    return [target, write](float v) {
        if (Transform* alive = target.get()) {
            write(*alive, v);
        }
    };
}

} // namespace

Routine Tween::run(float duration, Apply apply, Curve curve, float initialProgress, int direction) {
    const AnimationCurve shape = curve ? std::move(*curve) : AnimationCurve::linear();
    float t = initialProgress;
    while (t >= 0 && t <= 1) {
        t += progressStep(duration, direction);
        apply(shape.evaluate(Mathf::clamp01(t)));
        co_await nextFrame();
    }
    apply(shape.evaluate(t < 0 ? 0.0f : 1.0f));
}

Routine Tween::localPosition(float duration, Ref<Transform> transform, Vec3 start, Vec3 end, Curve curve) {
    const Vec3 difference = end - start;
    return run(duration,
               whileAlive(transform,
                          [start, difference](Transform& target, float v) {
                              target.setLocalPosition(start + difference * v);
                          }),
               std::move(curve));
}

Routine Tween::localScale(float duration, Ref<Transform> transform, Vec3 start, Vec3 end, Curve curve) {
    const Vec3 difference = end - start;
    return run(
        duration,
        whileAlive(transform, [start, difference](Transform& target,
                                                  float v) { target.setLocalScale(start + difference * v); }),
        std::move(curve));
}

Routine Tween::localEulerAngles(float duration, Ref<Transform> transform, Vec3 start, Vec3 end, Curve curve) {
    const Vec3 difference = end - start;
    return run(duration,
               whileAlive(transform,
                          [start, difference](Transform& target, float v) {
                              target.setLocalEulerAngles(start + difference * v);
                          }),
               std::move(curve));
}

} // namespace engine
