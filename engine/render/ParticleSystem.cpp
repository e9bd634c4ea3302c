/*
 * Emits particles from a steady rate and from timed bursts, and moves them until their lifetime is
 * over. Each frame update passes the frame time to simulate, which ages and moves the live
 * particles first and emits afterwards, so newcomers start at age 0 and first move on the next
 * step. A cycle that doesn't loop ends emission by itself, but the system goes on playing until
 * its last particle is gone.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float GRAVITY = 9.81f;

// Systems made one after another get different but repeatable streams.
std::uint32_t nextSeed = 1;

} // namespace

ParticleSystem::ParticleSystem() : random(nextSeed++) {
    DrawList<ParticleSystem>::add(this);
}

void ParticleSystem::play() {
    // A finished cycle with particles still alive is playing but not emitting, so it can be
    // started again here, and those particles stay.
    if (playing && emitting) {
        return;
    }
    playing = true;
    emitting = true;
    cycleTime = 0;
    rateCarry = 0;
    // Bursts at time 0 must come out now, because simulate's first step covers only times after 0.
    emitBursts(0, 0, true);
}

ParticleSystem::~ParticleSystem() {
    DrawList<ParticleSystem>::remove(this);
}

void ParticleSystem::stop(ParticleStopBehavior behavior) {
    emitting = false;
    playing = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        clear();
    }
}

void ParticleSystem::clear() {
    live.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) {
        emitOne();
    }
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0) {
        return;
    }
    const Vec3 fall{0, -GRAVITY * gravityModifier * seconds, 0};
    for (Particle& particle : live) {
        particle.age += seconds;
        particle.velocity += fall;
        particle.position += particle.velocity * seconds;
    }
    std::erase_if(live, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    if (emitting) {
        // The fraction is carried over: a rate of 10 at 1/60 s adds about 0.167 a step, so one
        // particle comes out about every sixth step instead of none.
        rateCarry += std::max(rateOverTime, 0.0f) * seconds;
        const int continuous = static_cast<int>(rateCarry);
        rateCarry -= static_cast<float>(continuous);
        emit(continuous);

        const float end = cycleTime + seconds;
        const float cycle = std::max(duration, 1e-3f);
        if (end < cycle) {
            // The start of the span is left out and its end included, so a burst on the border
            // between two steps fires once.
            emitBursts(cycleTime, end, false);
            cycleTime = end;
        } else if (loop) {
            // Finishes the old cycle, then opens the next with time 0 included. With a cycle of 5,
            // a step of 0.3 from 4.9 wraps to 0.2.
            emitBursts(cycleTime, cycle, false);
            cycleTime = std::fmod(end - cycle, cycle);
            emitBursts(0, cycleTime, true);
        } else {
            emitBursts(cycleTime, cycle, false);
            cycleTime = cycle;
            emitting = false;
        }
    }
    if (!emitting && live.empty()) {
        playing = false;
    }
}

void ParticleSystem::start() {
    started = true;
    if (playOnAwake) {
        play();
    }
}

void ParticleSystem::onEnable() {
    // If this runs before start, the first play is left to start.
    if (started && playOnAwake) {
        play();
    }
}

void ParticleSystem::onDisable() {
    stop(ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::update() {
    simulate(Time::deltaTime());
}

void ParticleSystem::emitBursts(float from, float to, bool includeFrom) {
    for (const ParticleBurst& burst : bursts) {
        if ((burst.time > from || (includeFrom && burst.time == from)) && burst.time <= to) {
            emit(burst.count);
        }
    }
}

void ParticleSystem::emitOne() {
    // At the limit new particles are dropped; older ones aren't replaced.
    if (static_cast<int>(live.size()) >= maxParticles) {
        return;
    }
    Vec3 position{0, 0, 0};
    Vec3 direction{0, 0, 1};
    if (shape == ParticleShape::Sphere) {
        direction = Vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
        // Normalizing a vector of almost no length would divide by nearly zero, so such a draw
        // flies straight up.
        if (glm::length(direction) < 1e-4f) {
            direction = Vec3(0, 1, 0);
        }
        direction = glm::normalize(direction);
        // The cube root spreads the points evenly through the volume: a draw of 0.125 gives half
        // the radius. Without it they would crowd at the centre.
        position = direction * shapeRadius * std::cbrt(uniform(0, 1));
    } else {
        const float angle = uniform(0, 2 * Mathf::PI);
        // The square root does the same for a disc's area: a draw of 0.25 gives half the radius.
        const float distance = shapeRadius * std::sqrt(uniform(0, 1));
        position = Vec3(std::cos(angle) * distance, std::sin(angle) * distance, 0);
        const float spread = uniform(0, shapeAngle) * Mathf::Deg2Rad;
        // Using the same angle as the position makes each particle lean outwards from the axis.
        direction =
            Vec3(std::cos(angle) * std::sin(spread), std::sin(angle) * std::sin(spread), std::cos(spread));
    }
    Particle particle;
    particle.position = position;
    particle.velocity = direction * startSpeed;
    if (simulationSpace == ParticleSimulationSpace::World) {
        // Converted once, at birth, so moving the system later leaves the particle where it is.
        particle.position = transform().transformPoint(position);
        particle.velocity = transform().transformDirection(direction) * startSpeed;
    }
    particle.color = startColor;
    particle.size = startSize;
    particle.lifetime = std::max(startLifetime, 1e-3f);
    live.push_back(particle);
}

float ParticleSystem::uniform(float min, float max) {
    // The distribution needs min <= max, so an empty or reversed range gives min; a shapeAngle of
    // 0 thus makes a straight beam.
    if (!(max > min)) {
        return min;
    }
    return std::uniform_real_distribution<float>(min, max)(random);
}

} // namespace engine
