#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class ParticleSystem;
} // namespace engine

namespace lanes {

// A bubble on a swamp surface: it grows from nothing at a drawn speed and bursts at a drawn size,
// leaving a particle burst behind.
class SwampBubble : public engine::Component {
public:
    // Played where the bubble bursts.
    engine::Template<engine::ParticleSystem> burstParticleSystem;
    float minBurstAmount = 0.2f;
    float maxBurstAmount = 0.6f;
    // Drawn when the bubble starts: the size at which it bursts.
    float burstAmount = 0;
    float minGrowSpeed = 0.02f;
    float maxGrowSpeed = 0.05f;
    // Drawn when the bubble starts: growth of its scale per second.
    float growSpeed = 0;

    void start() override;
    void update() override;

private:
    void burst();
};

} // namespace lanes
