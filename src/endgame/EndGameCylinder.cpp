/*
 * Sets up one multiplier cylinder, raises it into place and reacts to a touch. initialize leaves
 * the visible part hidden, and appear later reveals it and moves it up. A touch by the stage's
 * character goes to the EndGameController first, and then the haptic, sound and bursts run as a
 * coroutine.
 */
#include "src/endgame/EndGameCylinder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "src/endgame/EndGameController.h"
#include "src/endgame/EndGameFeedback.h"
#include "src/presentation/AnimationHelper.h"
#include "src/presentation/CylinderShineEffect.h"

#include <fmt/format.h>

namespace lanes {

void EndGameCylinder::initialize(int initMultiplier, engine::Color initColor) {
    cylinderMultiplier = initMultiplier;
    color = initColor;
    if (cylinderRenderer) {
        // The materials are read, changed and written back as a whole: the renderer's own copies.
        std::vector<std::shared_ptr<engine::Material>> materials = cylinderRenderer->materials();
        // An index outside the list leaves the body's colour alone. The sign is tested before the
        // cast, which would turn -1 into a huge unsigned number.
        if (materialIndex >= 0 && static_cast<std::size_t>(materialIndex) < materials.size()) {
            materials[static_cast<std::size_t>(materialIndex)]->setColor(color);
        }
        cylinderRenderer->setMaterials(std::move(materials));
    }
    if (topRenderer) {
        topRenderer->material()->setColor(color);
    }
    if (multiplierLabel) {
        multiplierLabel->text = fmt::format("x{0}", cylinderMultiplier);
    }
    if (effectParticleSystem) {
        effectParticleSystem->startColor = color;
    }
    if (visualPivot) {
        visualPivot->setActive(false);
    }
}

engine::Routine EndGameCylinder::appear(float delay) {
    // The position at which the routine finds the cylinder is its goal, so it must stand in its
    // final place by then: a local y of 5 gives a rise from -25 back to 5.
    const engine::Vec3 end = transform().localPosition();
    const engine::Vec3 start = end - engine::Vec3(0, RISE_DEPTH, 0);
    transform().setLocalPosition(start);
    if (visualPivot) {
        visualPivot->setActive(false);
    }
    co_await engine::waitForSeconds(delay);
    if (visualPivot) {
        visualPivot->setActive(true);
    }
    EndGameFeedback::play(&SoundDatabase::spawnEndGameCylinder);
    engine::Routine rise = AnimationHelper::AnimateLocalPosition(
        RISE_SECONDS, engine::Ref<engine::Transform>(&transform()), start, end, appearCurve);
    co_await rise;
}

void EndGameCylinder::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Character")) {
        return;
    }
    EndGameController* controller = EndGameController::instance.get();
    // Only the stage's own runner reaches a multiplier; a racer left on the track counts for nothing.
    if (controller == nullptr || !controller->isStageCharacter(other)) {
        return;
    }
    // Reported before the stage can end, so that the controller has been told of this cylinder
    // when stopEndGame runs.
    controller->SetFarthestReachedCylinder(*this);
    if (controller->isJumping()) {
        controller->stopEndGame();
    }
    playTouchEffects();
}

void EndGameCylinder::playTouchEffects() {
    startCoroutine(touchEffects());
}

engine::Routine EndGameCylinder::touchEffects() {
    EndGameFeedback::vibrate(HapticKind::MediumImpact);
    EndGameFeedback::play(&SoundDatabase::activateEndGameCylinder);
    shine();
    // Only the shine and the burst repeat; the haptic and the sound are given once.
    co_await engine::waitForSeconds(SECOND_EFFECT_DELAY);
    shine();
}

void EndGameCylinder::shine() {
    if (cylinderShineEffectTemplate) {
        CylinderShineEffect& effect = engine::Instantiate(cylinderShineEffectTemplate, &transform());
        effect.transform().setLocalPosition({0, 0, 0});
        effect.Appear();
    }
    if (effectParticleSystem) {
        // The count comes from the first configured burst, or is 30 when the system has none.
        effectParticleSystem->emit(
            effectParticleSystem->bursts.empty() ? 30 : effectParticleSystem->bursts[0].count);
    }
}

} // namespace lanes
