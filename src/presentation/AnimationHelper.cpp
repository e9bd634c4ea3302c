/*
 * Builds coroutines that change a property over time. Most of the methods make a small function
 * that writes the blend for a given v and pass it to Animate, which leaves the timing to
 * engine::Tween; local position, local scale and local Euler angles use the engine's ready-made
 * tweens instead. Component targets are held as Ref and looked up again at each write, since they
 * may be destroyed while a routine is running. RunWithCallBack and AnimateParallel combine
 * finished routines into larger ones.
 */
#include "src/presentation/AnimationHelper.h"

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <limits>

namespace lanes {

using engine::Quat;
using engine::Ref;
using engine::Routine;
using engine::Transform;
using engine::Vec3;

namespace {

// Writes `value` through `write` while the target is alive; a destroyed target counts as none.
template <class Target, class Write> auto whileAlive(Ref<Target> target, Write write) {
    // The returned function owns copies of both the reference and the writer, because it is called
    // long after the method that made it has returned. Once the target is gone the calls do
    // nothing, but the routine itself still runs for its full duration.
    return [target, write](float v) {
        if (Target* alive = target.get()) {
            write(*alive, v);
        }
    };
}

} // namespace

Routine AnimationHelper::Animate(float duration, LerpFunction lerpFunction, Curve curve, float tInitialValue,
                                 int tDirection) {
    return engine::Tween::run(duration, std::move(lerpFunction), std::move(curve), tInitialValue, tDirection);
}

Routine AnimationHelper::AnimateLocalPosition(float duration, Ref<Transform> transform, Vec3 startPos,
                                              Vec3 endPos, Curve curve) {
    return engine::Tween::localPosition(duration, std::move(transform), startPos, endPos, std::move(curve));
}

Routine AnimationHelper::AnimateGlobalPosition(float duration, Ref<Transform> transform, Vec3 startPos,
                                               Vec3 endPos, Curve curve) {
    // The difference is worked out once, and each write starts again from startPos, so rounding
    // errors do not add up. From 10 to 30, a v of 0.25 sets 15; a v above 1 would go beyond the
    // end.
    const Vec3 difference = endPos - startPos;
    return Animate(duration,
                   whileAlive(transform,
                              [startPos, difference](Transform& target, float v) {
                                  target.setPosition(startPos + difference * v);
                              }),
                   std::move(curve));
}

Routine AnimationHelper::AnimateAnchoredPosition(float duration, Ref<engine::RectTransform> transform,
                                                 engine::Vec2 startPos, engine::Vec2 endPos, Curve curve) {
    const engine::Vec2 difference = endPos - startPos;
    return Animate(duration,
                   whileAlive(transform,
                              [startPos, difference](engine::RectTransform& target, float v) {
                                  // Sets the anchored position, which is relative to the anchors
                                  // in the parent, and so differs from the world position written
                                  // above.
                                  target.setAnchoredPosition(startPos + difference * v);
                              }),
                   std::move(curve));
}

Routine AnimationHelper::AnimateLocalScale(float duration, Ref<Transform> transform, Vec3 startScale,
                                           Vec3 endScale, Curve curve) {
    return engine::Tween::localScale(duration, std::move(transform), startScale, endScale, std::move(curve));
}

Routine AnimationHelper::AnimateLocalEulerAngles(float duration, Ref<Transform> transform, Vec3 startAngle,
                                                 Vec3 endAngle, Curve curve) {
    return engine::Tween::localEulerAngles(duration, std::move(transform), startAngle, endAngle,
                                           std::move(curve));
}

Routine AnimationHelper::AnimateGlobalEulerAngles(float duration, Ref<Transform> transform, Vec3 startAngle,
                                                  Vec3 endAngle, Curve curve) {
    // Angles are blended as plain numbers on each axis, with no search for the shorter way: 350 to
    // 10 turns back through 180, and 0 to 720 makes two full turns.
    const Vec3 difference = endAngle - startAngle;
    return Animate(duration,
                   whileAlive(transform,
                              [startAngle, difference](Transform& target, float v) {
                                  target.setEulerAngles(startAngle + difference * v);
                              }),
                   std::move(curve));
}

Routine AnimationHelper::AnimateLocalRotation(float duration, Ref<Transform> transform, Quat startRotation,
                                              Quat endRotation, Curve curve) {
    // Blends the orientations themselves and not their angles. Two quaternions cannot express
    // extra whole turns, so a spin of 360 degrees or more needs one of the Euler angle versions.
    return Animate(duration,
                   whileAlive(transform,
                              [startRotation, endRotation](Transform& target, float v) {
                                  target.setLocalRotation(
                                      engine::Rotation::lerp(startRotation, endRotation, v));
                              }),
                   std::move(curve));
}

Routine AnimationHelper::AnimateGlobalRotation(float duration, Ref<Transform> transform, Quat startRotation,
                                               Quat endRotation, Curve curve) {
    return Animate(duration,
                   whileAlive(transform,
                              [startRotation, endRotation](Transform& target, float v) {
                                  // Writes the world rotation, so the result does not depend on
                                  // how the parent is turned.
                                  target.setRotation(engine::Rotation::lerp(startRotation, endRotation, v));
                              }),
                   std::move(curve));
}

Routine AnimationHelper::ShakeLocalPosition(float duration, Ref<Transform> transform, Vec3 startPos,
                                            Curve curve, float amount, float tremor, float phase) {
    // Routines are awaited by name: gcc 12 mishandles temporaries with non-trivial captures inside a
    // co_await expression.
    Routine shake =
        Animate(duration,
                whileAlive(transform,
                           [startPos, amount, tremor, phase](Transform& target, float v) {
                               // The swing scales with v: at 0 there is no offset, and with an
                               // amount of 10 a v of 0.5 allows at most 5 on each axis. The 0.6
                               // makes y swing more slowly than x, so the path is not a plain
                               // circle, and phase lets shakes with equal settings differ. Depth
                               // is left alone.
                               const Vec3 offset(std::sin(phase + tremor * v) * v * amount,
                                                 std::cos(phase + 0.6f * tremor * v) * v * amount, 0.0f);
                               target.setLocalPosition(startPos + offset);
                           }),
                std::move(curve));
    co_await shake;
    // The target may have been destroyed during the shake, so it is looked up again. The shake can
    // end away from startPos, and the settling move leads from wherever it stopped back to that
    // position.
    if (Transform* target = transform.get()) {
        Routine settle =
            AnimateLocalPosition(SHAKE_SETTLE_DURATION, transform, target->localPosition(), startPos);
        co_await settle;
    }
}

Routine AnimationHelper::AnimateMaterialColor(float duration, std::shared_ptr<engine::Material> material,
                                              std::string propertyName, engine::Color startColor,
                                              engine::Color endColor, Curve curve) {
    return Animate(
        duration,
        [material, propertyName, startColor, endColor](float v) {
            // The captured shared pointer keeps the material alive for the whole fade, so only a
            // material that was null from the beginning has to be skipped.
            if (material) {
                material->setColor(propertyName, engine::Color::lerp(startColor, endColor, v));
            }
        },
        std::move(curve));
}

Routine AnimationHelper::AnimateImageColor(float duration, Ref<engine::Image> image, engine::Color startColor,
                                           engine::Color endColor, Curve curve) {
    return Animate(duration,
                   whileAlive(image,
                              [startColor, endColor](engine::Image& target, float v) {
                                  // The whole colour is assigned at each step, so a colour set by
                                  // other code during the fade is overwritten by the next step.
                                  target.color = engine::Color::lerp(startColor, endColor, v);
                              }),
                   std::move(curve));
}

Routine AnimationHelper::AnimateTextColor(float duration, Ref<engine::Text> text, engine::Color startColor,
                                          engine::Color endColor, Curve curve) {
    return Animate(duration,
                   whileAlive(text,
                              [startColor, endColor](engine::Text& target, float v) {
                                  target.color = engine::Color::lerp(startColor, endColor, v);
                              }),
                   std::move(curve));
}

Routine AnimationHelper::RunWithCallBack(Routine routine, std::function<void()> whenDone) {
    // The parameters are taken by value because they have to live in the coroutine's frame across
    // this wait. The callback runs only if the routine reaches its end, and it must not be empty,
    // since calling an empty std::function throws.
    co_await routine;
    whenDone();
}

Routine AnimationHelper::AnimateParallel(Ref<engine::Component> owner, std::vector<Routine> routines) {
    // Counts the routines still running. It is shared because each callback holds on to it
    // independently of this coroutine's frame.
    auto running = std::make_shared<int>(0);
    // An empty list needs no owner: it passes by the warning and both loops and finishes at once.
    if (!owner && !routines.empty()) {
        engine::Log::warning("AnimateParallel: the owner is gone, nothing to run");
        co_return;
    }
    for (Routine& routine : routines) {
        // Raised before the start, so a routine that finishes immediately cannot take the count
        // below zero.
        ++*running;
        std::function<void()> lowerCount = [running] { --*running; };
        owner->startCoroutine(RunWithCallBack(std::move(routine), std::move(lowerCount)));
    }
    // Looks once per frame, so the whole lasts as long as its longest routine: with routines of 1,
    // 2 and 3 seconds it ends after about 3.
    while (*running > 0) {
        co_await engine::nextFrame();
    }
}

} // namespace lanes
