#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Image;
class Material;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace lanes {

// Tweens: timed routines that move one property of an object from a start value to an end value over
// a duration, shaped by a curve (the straight line from (0, 0) to (1, 1) when none is given). Each
// member returns a routine for the caller to start on a component of its own, or to await inside
// another routine. Progress advances by the scaled frame time, so every tween stands still while the
// time scale is 0, and the property always ends exactly on the end value. A tween whose target is
// destroyed while it runs stops writing and runs out its time.
class AnimationHelper {
public:
    using LerpFunction = std::function<void(float)>;
    using Curve = std::optional<engine::AnimationCurve>;

    // Calls `lerpFunction` once per frame with the curve's value at the progress (advanced by frame
    // time / duration × tDirection, clamped to 0..1) until progress leaves 0..1, then once more with
    // the curve's exact value at 0 (left below) or 1 (left above) and ends. (0, +1) plays forwards,
    // (1, -1) backwards; a duration of 0 or less jumps straight to the end.
    static engine::Routine Animate(float duration, LerpFunction lerpFunction, Curve curve = std::nullopt,
                                   float tInitialValue = 0, int tDirection = 1);

    // Local position = startPos + (endPos - startPos) × v; an overshooting curve goes past endPos.
    static engine::Routine AnimateLocalPosition(float duration, engine::Ref<engine::Transform> transform,
                                                engine::Vec3 startPos, engine::Vec3 endPos,
                                                Curve curve = std::nullopt);
    // World position, blended as AnimateLocalPosition.
    static engine::Routine AnimateGlobalPosition(float duration, engine::Ref<engine::Transform> transform,
                                                 engine::Vec3 startPos, engine::Vec3 endPos,
                                                 Curve curve = std::nullopt);
    // Anchored position of a user-interface element = startPos + (endPos - startPos) × v.
    static engine::Routine AnimateAnchoredPosition(float duration,
                                                   engine::Ref<engine::RectTransform> transform,
                                                   engine::Vec2 startPos, engine::Vec2 endPos,
                                                   Curve curve = std::nullopt);
    // Local scale = startScale + (endScale - startScale) × v.
    static engine::Routine AnimateLocalScale(float duration, engine::Ref<engine::Transform> transform,
                                             engine::Vec3 startScale, engine::Vec3 endScale,
                                             Curve curve = std::nullopt);
    // Local Euler angles (degrees) blended per component, without wrapping at 360.
    static engine::Routine AnimateLocalEulerAngles(float duration, engine::Ref<engine::Transform> transform,
                                                   engine::Vec3 startAngle, engine::Vec3 endAngle,
                                                   Curve curve = std::nullopt);
    // World Euler angles (degrees) blended per component, without wrapping at 360.
    static engine::Routine AnimateGlobalEulerAngles(float duration, engine::Ref<engine::Transform> transform,
                                                    engine::Vec3 startAngle, engine::Vec3 endAngle,
                                                    Curve curve = std::nullopt);
    // Local rotation = normalised linear blend of the two rotations at v clamped to 0..1.
    static engine::Routine AnimateLocalRotation(float duration, engine::Ref<engine::Transform> transform,
                                                engine::Quat startRotation, engine::Quat endRotation,
                                                Curve curve = std::nullopt);
    // World rotation, blended as AnimateLocalRotation.
    static engine::Routine AnimateGlobalRotation(float duration, engine::Ref<engine::Transform> transform,
                                                 engine::Quat startRotation, engine::Quat endRotation,
                                                 Curve curve = std::nullopt);
    // Shakes the local position around startPos in x and y with an amplitude of v × amount (growing
    // over the duration on the straight line), then brings it back to startPos within 0.05 seconds.
    static engine::Routine ShakeLocalPosition(float duration, engine::Ref<engine::Transform> transform,
                                              engine::Vec3 startPos, Curve curve = std::nullopt,
                                              float amount = 0.2f, float tremor = 15.0f, float phase = 0.0f);

    // The material's colour value `propertyName` ("_Color" ...) = the componentwise blend of the two
    // colours at v clamped to 0..1.
    static engine::Routine AnimateMaterialColor(float duration, std::shared_ptr<engine::Material> material,
                                                std::string propertyName, engine::Color startColor,
                                                engine::Color endColor, Curve curve = std::nullopt);
    // The image's colour = the componentwise blend of the two colours at v clamped to 0..1.
    static engine::Routine AnimateImageColor(float duration, engine::Ref<engine::Image> image,
                                             engine::Color startColor, engine::Color endColor,
                                             Curve curve = std::nullopt);
    // The text's colour = the componentwise blend of the two colours at v clamped to 0..1.
    static engine::Routine AnimateTextColor(float duration, engine::Ref<engine::Text> text,
                                            engine::Color startColor, engine::Color endColor,
                                            Curve curve = std::nullopt);

    // Runs `routine` to its end, then calls `whenDone` once.
    static engine::Routine RunWithCallBack(engine::Routine routine, std::function<void()> whenDone);
    // Starts every routine at once on `owner` and ends when all of them have ended. The owner must
    // stay active: routines stopped with it never report back, and this routine then never ends.
    static engine::Routine AnimateParallel(engine::Ref<engine::Component> owner,
                                           std::vector<engine::Routine> routines);
    // AnimateParallel over routines listed in place (move-only routines cannot sit in a braced list).
    template <class... Routines>
    static engine::Routine AnimateParallel(engine::Ref<engine::Component> owner, Routines... routines) {
        std::vector<engine::Routine> list;
        list.reserve(sizeof...(routines));
        (list.push_back(std::move(routines)), ...);
        return AnimateParallel(std::move(owner), std::move(list));
    }

    // How long a shake takes to settle back on its start position.
    static constexpr float SHAKE_SETTLE_DURATION = 0.05f;
};

} // namespace lanes
