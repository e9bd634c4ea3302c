/*
 * Grows a bubble evenly from zero scale until it reaches a random size, then leaves a particle
 * effect in its place and destroys it.
 */
#include "src/race/SwampBubble.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/render/ParticleSystem.h"

namespace lanes {

void SwampBubble::start() {
    transform().setLocalScale(engine::Vec3(0));
    burstAmount = engine::Random::range(minBurstAmount, maxBurstAmount);
    growSpeed = engine::Random::range(minGrowSpeed, maxGrowSpeed);
}

void SwampBubble::update() {
    // A bubble already marked for destruction must not grow on and burst a second time.
    if (gameObject().isDestroyPending()) {
        return;
    }
    transform().setLocalScale(transform().localScale() +
                              engine::Vec3(1) * engine::Time::deltaTime() * growSpeed);
    // The scale is uniform, so x stands for all axes; a limit of 0.4 at speed 0.04 takes about 10
    // seconds.
    if (burstAmount <= transform().localScale().x) {
        burst();
    }
}

void SwampBubble::burst() {
    if (burstParticleSystem) {
        // Parented beside the bubble, not under it, so the effect outlives it.
        engine::ParticleSystem& burstEffect = engine::Instantiate(burstParticleSystem, transform().parent());
        burstEffect.transform().setPosition(transform().position());
        burstEffect.transform().setRotation(engine::Rotation::identity());
        burstEffect.play();
    }
    engine::Destroy(&gameObject());
}

} // namespace lanes
