#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
} // namespace engine

namespace lanes {

class CylinderShineEffect;

// One multiplier cylinder of the bonus stage (x2 up to x10). It rises into place from far below,
// and when the player's character touches it, it becomes the stage's reached cylinder, shines and
// bursts twice.
class EndGameCylinder : public engine::Component {
public:
    static constexpr float RISE_DEPTH = 30;
    static constexpr float RISE_SECONDS = 0.6f;
    static constexpr float SECOND_EFFECT_DELAY = 0.07f;

    engine::Ref<engine::MeshRenderer> topRenderer;
    engine::Ref<engine::MeshRenderer> cylinderRenderer;
    // Which material of the body takes the colour.
    int materialIndex = 0;
    engine::Ref<engine::TextMesh> multiplierLabel;
    engine::Template<CylinderShineEffect> cylinderShineEffectTemplate;
    engine::AnimationCurve appearCurve = engine::AnimationCurve::easeInOut();
    // Everything visible; hidden until the rise begins.
    engine::Ref<engine::GameObject> visualPivot;
    engine::Ref<engine::ParticleSystem> effectParticleSystem;
    engine::Color color = engine::Color::white();

    // 2, 3, ... or 10.
    int multiplier() const { return cylinderMultiplier; }

    // Takes its multiplier and colour: the body's coloured material and the top take the colour, the
    // label reads "x{0}", the burst takes the colour, and the cylinder hides until it rises.
    void initialize(int initMultiplier, engine::Color initColor);
    // Drops 30 units below its place, waits `delay` seconds, shows itself with the rising sound and
    // rises into place over 0.6 seconds along `appearCurve`.
    engine::Routine appear(float delay);
    // The player's character touched the cylinder: shine and burst, twice.
    void playTouchEffects();

    void onTriggerEnter(engine::Collider& other) override;

private:
    void shine();
    engine::Routine touchEffects();

    int cylinderMultiplier = 0;
};

} // namespace lanes
