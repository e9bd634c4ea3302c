/*
 * Tests the clock, fixed steps and hooks of the frame loop, then the random source. A tick hands
 * over a frame length, which is capped, scaled and added up, and fixed steps are paid out of the
 * scaled time. The random tests use no fixture, so they seed the generator themselves.
 */
#include "engine/core/Random.h"
#include "tests/engine/core/EngineFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using engine::testing::EngineFixture;

namespace {

class EngineLoopTest : public EngineFixture {};

TEST_F(EngineLoopTest, TimeIsCappedScaledAndCounted) {
    tick(1, 1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::MAXIMUM_DELTA_TIME);
    Time::setTimeScale(0.5f);
    tick(1, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // The first frame counts as the capped 1/3 s. The second adds 0.1 s unscaled but, at scale
    // 0.5, only 0.05 s scaled.
    EXPECT_NEAR(Time::time(), 1.0 / 3.0 + 0.05, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 1.0 / 3.0 + 0.1, 1e-6);
    // A frozen frame has a delta of zero but is still counted, hence three frames.
    Time::setTimeScale(0);
    tick();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
    EXPECT_EQ(Time::frameCount(), 3);
}

// Counts its fixed steps and checks the step length it sees.
class StepCounter : public Component {
public:
    void fixedUpdate() override {
        ++steps;
        // Read inside the step, where deltaTime must give the fixed step length rather than the
        // frame's.
        lastDelta = Time::deltaTime();
    }
    int steps = 0;
    float lastDelta = 0;
};

struct FixedStepCase {
    float frameSeconds;
    float timeScale;
    int frames;
    int expectedSteps;
};

class FixedSteps : public EngineFixture, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedSteps, FollowScaledTimeAtTwoHundredthsOfASecond) {
    const FixedStepCase& c = GetParam();
    StepCounter& counter = GameObject::create("Counter").addComponent<StepCounter>();
    tick(); // start; the fixed step of this frame comes before it
    const int before = counter.steps;
    Time::setTimeScale(c.timeScale);
    tick(c.frames, c.frameSeconds);
    EXPECT_EQ(counter.steps - before, c.expectedSteps);
    // At time scale 0 no step runs in the measured frames, so there is no step length to check.
    if (c.expectedSteps > 0) {
        EXPECT_FLOAT_EQ(counter.lastDelta, Time::FIXED_DELTA_TIME);
    }
}

// The expected count is the scaled time divided by 0.02 s. A frame of 0.05 s is two and a half
// steps, so two frames give 5 only if leftover time is carried over; 60 frames of 1/60 s make one
// second, so 50.
INSTANTIATE_TEST_SUITE_P(EngineLoop, FixedSteps,
                         ::testing::Values(FixedStepCase{0.02f, 1, 10, 10}, FixedStepCase{0.05f, 1, 2, 5},
                                           FixedStepCase{1.0f / 60, 1, 60, 50},
                                           FixedStepCase{0.02f, 2, 5, 10}, FixedStepCase{0.02f, 0, 50, 0}));

TEST_F(EngineLoopTest, HooksRunAtTheirStepsAndHooksAddedWhileRunningWaitForTheNextFrame) {
    std::vector<std::string> journal;
    EngineLoop::addInputHook([&journal] {
        journal.push_back("input");
        // True only at the first entry of all, so the second hook is added just once, in the
        // middle of frame one's input hooks.
        if (journal.size() == 1) {
            EngineLoop::addInputHook([&journal] { journal.push_back("late input"); });
        }
    });
    EngineLoop::addFixedStepHook([&journal] { journal.push_back("fixed"); });
    EngineLoop::addRenderHook([&journal] { journal.push_back("render"); });
    tick(2, Time::FIXED_DELTA_TIME);
    EXPECT_THAT(journal,
                ::testing::ElementsAre("input", "fixed", "render", "input", "late input", "fixed", "render"));
    EngineLoop::clearHooks();
    journal.clear();
    tick();
    EXPECT_TRUE(journal.empty());
}

TEST(Random, FloatRangesIncludeBothEndsAndIntegerRangesExcludeTheTop) {
    Random::initState(7);
    EXPECT_EQ(Random::range(2.5f, 2.5f), 2.5f);
    // With nothing to choose from the first argument comes back, even for the reversed pair 5, 2.
    EXPECT_EQ(Random::range(3, 3), 3);
    EXPECT_EQ(Random::range(5, 2), 5);
    bool sawLow = false;
    bool sawHigh = false;
    // Enough draws to meet both 0 and 2, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) {
        const int drawn = Random::range(0, 3);
        ASSERT_GE(drawn, 0);
        ASSERT_LT(drawn, 3);
        sawLow |= drawn == 0;
        sawHigh |= drawn == 2;
        const float f = Random::range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST(Random, RepeatsItsDrawsForTheSameSeed) {
    Random::initState(42);
    const float first = Random::value();
    const int second = Random::range(0, 1000);
    Random::initState(42);
    EXPECT_EQ(Random::value(), first);
    EXPECT_EQ(Random::range(0, 1000), second);
}

} // namespace
