#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine {

class Material;

// A number of particles emitted at one moment of a system's cycle.
struct ParticleBurst {
    float time = 0;
    int count = 10;
};

// Where new particles start and which way they fly, in the system's own axes.
enum class ParticleShape {
    Cone,   // from a disc of `shapeRadius` about the origin, along +z spread by up to `shapeAngle`
    Sphere, // from inside a ball of `shapeRadius`, outwards
};

// Particles live on in the system's space (moving with it) or stay where they were emitted.
enum class ParticleSimulationSpace { Local, World };

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// One live particle; `position` and `velocity` are in the system's simulation space.
struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    Color color = Color::white();
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

// A particle effect: emits particles continuously (`rateOverTime`) and in bursts over a cycle of
// `duration` seconds, repeated while `loop` is set, and moves them on with scaled frame time. The
// renderer draws `particles()` with `material`. Each system draws from a random stream of its own,
// so effects never disturb the game's random numbers.
class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Cycle
    float duration = 5;
    bool loop = true;
    // Starts playing when the component starts (so that its maker can set it up first), and
    // again each time it is enabled after that.
    bool playOnAwake = true;
    // New particles
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    // Multiplies the world's gravity (9.81 units per second squared, downwards).
    float gravityModifier = 0;
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    // Emission
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // Shape
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;
    // Look
    std::shared_ptr<Material> material;

    // Starts a new cycle (bursts at time 0 come out at once); does nothing while already playing.
    void play();
    // Ends emission; the particles already out live on unless asked to clear them.
    void stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle.
    void clear();
    // Emits `count` particles at once, playing or not.
    void emit(int count);
    // Moves the system on by `seconds`: emission, ageing and motion.
    void simulate(float seconds);

    // Playing: emitting, or a finished cycle whose particles are still alive.
    bool isPlaying() const { return playing; }
    bool isEmitting() const { return emitting; }
    // Playing or with particles still alive.
    bool isAlive() const { return playing || !live.empty(); }
    // Seconds into the current cycle.
    float time() const { return cycleTime; }
    int particleCount() const { return static_cast<int>(live.size()); }
    const std::vector<Particle>& particles() const { return live; }
    // Restarts the random stream (tests and replays).
    void setRandomSeed(std::uint32_t seed) { random.seed(seed); }

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void emitBursts(float from, float to, bool includeFrom);
    void emitOne();
    float uniform(float min, float max);

    bool started = false;
    bool playing = false;
    bool emitting = false;
    float cycleTime = 0;
    float rateCarry = 0;
    std::vector<Particle> live;
    std::mt19937 random;
};

} // namespace engine
