/*
 * Checks when a particle system emits, how long it stays alive and how it follows its game object.
 * Most tests set up a system that waits for play() and then advance it by hand with simulate(), so
 * the counts don't depend on real time. The last one uses the engine loop instead, because
 * starting on awake happens in a frame.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class ParticleEffect : public ::testing::Test {
protected:
    void SetUp() override { SceneManager::reset(); }
    void TearDown() override { SceneManager::reset(); }

    // A system that waits to be played, emitting nothing continuously.
    static ParticleSystem& effect() {
        auto& system = GameObject::create("Effect").addComponent<ParticleSystem>();
        system.playOnAwake = false;
        system.rateOverTime = 0;
        // A fixed seed makes runs repeatable.
        system.setRandomSeed(7);
        return system;
    }
    static void run(ParticleSystem& system, float seconds, float step = 0.02f) {
        // The small margin keeps rounding in the summed t from adding a step: 0.6 seconds at 0.02
        // is meant to be 30 steps, not 31.
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            system.simulate(step);
        }
    }
};

TEST_F(ParticleEffect, ABurstComesOutWhenPlayedAndLoopsWithItsCycle) {
    ParticleSystem& system = effect();
    system.bursts = {{0, 30}, {0.5f, 5}};
    system.duration = 1;
    // Longer than the whole test, so no particle dies and the counts simply add up: 30 at once, 35
    // after 0.5, and 65 once the time passes 1. The second cycle's burst of 5 is not due until
    // 1.5.
    system.startLifetime = 10;
    system.play();
    EXPECT_EQ(system.particleCount(), 30);
    run(system, 0.6f);
    EXPECT_EQ(system.particleCount(), 35);
    run(system, 0.5f);
    EXPECT_EQ(system.particleCount(), 65) << "the next cycle begins with the first burst again";
}

TEST_F(ParticleEffect, AOneShotEffectPlaysUntilItsLastParticleDies) {
    ParticleSystem& system = effect();
    system.loop = false;
    system.duration = 1;
    system.startLifetime = 0.5f;
    system.rateOverTime = 20;
    system.startColor = Color::green();
    system.play();
    // Just past the duration, so emission has ended. At 20 a second and half a second of life,
    // about 10 particles remain, give or take one at the edges.
    run(system, 1.04f);
    EXPECT_NEAR(system.particleCount(), 10, 1) << "only the last half second's particles are alive";
    EXPECT_EQ(system.particles().front().color, Color::green());
    EXPECT_TRUE(system.isPlaying());
    EXPECT_FALSE(system.isEmitting());
    // Longer than a lifetime, so the last particle has died and the system stops playing by
    // itself.
    run(system, 0.6f);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isPlaying());
}

TEST_F(ParticleEffect, StoppingEndsEmissionAndClearsOnlyWhenAsked) {
    ParticleSystem& system = effect();
    system.bursts = {{0, 12}};
    // The cap cuts the burst of 12 down to 10.
    system.maxParticles = 10;
    system.play();
    EXPECT_EQ(system.particleCount(), 10);
    system.stop();
    EXPECT_FALSE(system.isPlaying());
    // A stopped system counts as alive while particles remain, and these still have to be
    // simulated.
    EXPECT_TRUE(system.isAlive());
    run(system, 0.1f);
    EXPECT_EQ(system.particleCount(), 10);
    system.stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(system.isAlive());
}

TEST_F(ParticleEffect, AnEffectThatPlaysOnAwakeStartsWithItsFirstFrameAndStopsWithItsObject) {
    Time::reset();
    GameObject& object = GameObject::create("Sparkles");
    auto& system = object.addComponent<ParticleSystem>();
    system.bursts = {{0, 4}};
    EXPECT_FALSE(system.isPlaying()) << "its maker sets it up before it plays";
    // A tick of zero length is enough to start it and release the burst due at time 0.
    EngineLoop::tick(0);
    EXPECT_EQ(system.particleCount(), 4);
    object.setActive(false);
    EXPECT_FALSE(system.isAlive());
    object.setActive(true);
    // Switching the object back on plays the effect at once, without another tick.
    EXPECT_EQ(system.particleCount(), 4);
}

} // namespace
} // namespace engine::test
