#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class SpriteRenderer;
} // namespace engine

namespace lanes {

// A flash of light round a bonus cylinder that the character touched: the sprite fades in from
// transparent while it swells from 0.8 to 1.5 times its scale, both over 0.8 seconds.
class CylinderShineEffect : public engine::Component {
public:
    static constexpr float APPEAR_SECONDS = 0.8f;
    static constexpr float START_SCALE = 0.8f;
    static constexpr float END_SCALE = 1.5f;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::AnimationCurve scaleAppearCurve = engine::AnimationCurve::easeInOut();
    engine::AnimationCurve colorAppearCurve = engine::AnimationCurve::easeInOut();

    // Plays the flash from the object's current scale and the sprite material's own colour.
    void Appear();

private:
    engine::Routine appear();
};

} // namespace lanes
