/*
 * Checks how swipes and keys turn the runner. The controller keeps the turn as inputT, from 0 (70
 * degrees left) through 0.5 (straight) to 1 (70 degrees right), and eases it towards a target.
 * SetUp brings a stage to the point where steering works; the tests then queue input steps, let
 * frames consume them and read inputT or the runner's rotation. The two calculations behind it,
 * swipe to target and target to rotation, are also tested alone without a stage.
 */
#include "engine/input/InputEvent.h"
#include "engine/math/Rotation.h"
#include "tests/endgame/EndGameFixture.h"

namespace lanes::testing {
namespace {

// The fixture sets the screen to this default size, so a swipe of WIDTH pixels is one whole screen
// width.
constexpr float WIDTH = engine::Screen::DEFAULT_WIDTH;
constexpr float MIDDLE_Y = engine::Screen::DEFAULT_HEIGHT / 2.0f;

class EndGameSteeringTest : public EndGameFixture {
protected:
    void SetUp() override {
        EndGameFixture::SetUp();
        // 38 letters give the run a long bridge, so that it does not end for want of blocks while
        // the longer inputs play.
        startStage({"Watermelon", "Strawberry", "Pineapple", "Raspberry"});
        ASSERT_TRUE(runUntil([&] { return controller->isRunning(); }, 3));
    }
    // A finger down at `from`, held at `to` for `holdFrames` frames, then lifted there.
    static void swipe(engine::Vec2 from, engine::Vec2 to, int holdFrames) {
        // The finger jumps to its end point in a single step and then rests there; the held frames
        // give the easing time to catch up.
        std::vector<engine::Vec2> path{from};
        for (int i = 0; i < holdFrames; ++i) {
            path.push_back(to);
        }
        engine::Input::queueDrag(path);
    }
    static void holdKey(engine::KeyCode key, int frames) {
        engine::Input::queueStep({engine::InputEvent::keyDown(key)});
        engine::Input::queueIdleFrames(frames);
        engine::Input::queueStep({engine::InputEvent::keyUp(key)});
    }
    void runUntilInputApplied() {
        ASSERT_TRUE(runUntil([] { return engine::Input::pendingSteps() == 0; }, 10));
        // An empty queue means that the last step has been taken; one more frame lets its effect
        // reach the runner.
        frame(FRAME);
    }
    float turnDegrees() const {
        // The angle between two rotations has no sign, so the direction comes from the forward
        // vector: pointing towards negative x counts as a left turn.
        return engine::Rotation::angle(player->transform().localRotation(), engine::Rotation::identity()) *
               (player->transform().forward().x < 0 ? -1.0f : 1.0f);
    }
};

// A swipe in screen widths: the turn when the finger went down, where it went down, where it is
// now, and the target that should follow.
struct SwipeCase {
    float startInputT;
    float startX;
    float currentX;
    float expected;
};

class SwipeTargetTest : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeTargetTest, MovesTheTargetBySwipedWidthsWithinAFullTurn) {
    const SwipeCase& c = GetParam();
    EXPECT_FLOAT_EQ(EndGameController::swipeTarget(c.startInputT, c.startX, c.currentX, 1), c.expected);
}

// The target is the starting turn plus the distance swiped, held within 0 to 1: 0.2 + (0.9 - 0.5)
// = 0.6, while 0.9 + 0.8 = 1.7 is cut to 1 and 0.1 - 0.8 = -0.7 is raised to 0. A finger that has
// not moved keeps the turn.
INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeTargetTest,
    ::testing::Values(SwipeCase{0.5f, 0.5f, 1.0f, 1.0f}, SwipeCase{0.5f, 0.5f, 0.0f, 0.0f},
                      SwipeCase{0.2f, 0.5f, 0.9f, 0.6f}, SwipeCase{0.9f, 0.1f, 0.9f, 1.0f},
                      SwipeCase{0.1f, 0.9f, 0.1f, 0.0f}, SwipeCase{0.5f, 0.3f, 0.3f, 0.5f}));

TEST(SteeringRotationTest, TurnsSeventyDegreesAtEitherEndAndNoneInTheMiddle) {
    const engine::Quat left = EndGameController::steeringRotation(0, 70);
    const engine::Quat right = EndGameController::steeringRotation(1, 70);
    // Compares by the angle between the rotations because a quaternion and its negative stand for
    // the same rotation, so comparing components could fail on equal turns.
    EXPECT_NEAR(engine::Rotation::angle(left, engine::Rotation::angleAxis(-70, {0, 1, 0})), 0, 0.01f);
    EXPECT_NEAR(engine::Rotation::angle(right, engine::Rotation::angleAxis(70, {0, 1, 0})), 0, 0.01f);
    EXPECT_NEAR(
        engine::Rotation::angle(EndGameController::steeringRotation(0.5f, 70), engine::Rotation::identity()),
        0, 0.01f);
}

TEST_F(EndGameSteeringTest, ASwipeFromTheMiddleToTheRightEdgeTurnsFullRight) {
    // Half a width from the middle asks for 0.5 + 0.5 = 1, and 90 frames are enough for the easing
    // to get there.
    swipe({WIDTH / 2, MIDDLE_Y}, {WIDTH, MIDDLE_Y}, 90);
    runUntilInputApplied();
    EXPECT_NEAR(controller->inputT(), 1, 0.01f);
    EXPECT_NEAR(turnDegrees(), 70, 1);
    EXPECT_FALSE(controller->hasPressedMouseDown());
    const float turned = controller->inputT();
    runFor(0.5f);
    EXPECT_FLOAT_EQ(controller->inputT(), turned) << "the turn stays after the release";
}

TEST_F(EndGameSteeringTest, ASwipeEasesTowardsItsTarget) {
    // A quarter of the width sets the target at 0.75; three frames must not be enough to reach it.
    swipe({WIDTH / 2, MIDDLE_Y}, {WIDTH * 0.75f, MIDDLE_Y}, 3);
    runUntilInputApplied();
    EXPECT_GT(controller->inputT(), 0.5f);
    EXPECT_LT(controller->inputT(), 0.75f) << "a few frames close only part of the way";
}

TEST_F(EndGameSteeringTest, ASwipeStartingOutsideTheScreenIsIgnored) {
    // Had this press counted, the swipe of more than a full width would have ended at 1.
    swipe({-20, MIDDLE_Y}, {WIDTH, MIDDLE_Y}, 30);
    runUntilInputApplied();
    EXPECT_FLOAT_EQ(controller->inputT(), 0.5f);
}

TEST_F(EndGameSteeringTest, ASecondFingerDoesNotSteer) {
    using engine::InputEvent;
    // The first finger rests in the middle, so its own target stays 0.5; a change could only come
    // from the second finger's movement.
    engine::Input::queueStep({InputEvent::pointerDown(0, {WIDTH / 2, MIDDLE_Y})});
    engine::Input::queueStep({InputEvent::pointerDown(1, {WIDTH / 2, 100})});
    for (int i = 0; i < 30; ++i) {
        engine::Input::queueStep({InputEvent::pointerMove(1, {WIDTH, 100})});
    }
    engine::Input::queueStep({InputEvent::pointerUp(1, {WIDTH, 100})});
    engine::Input::queueStep({InputEvent::pointerUp(0, {WIDTH / 2, MIDDLE_Y})});
    runUntilInputApplied();
    EXPECT_NEAR(controller->inputT(), 0.5f, 1e-4f);
}

TEST_F(EndGameSteeringTest, AFingerThatLandsWhileAnotherIsDownDoesNotStartASwipe) {
    using engine::InputEvent;
    // Here no swipe is under way, because the first finger landed off the screen. The second lands
    // inside it but still must not take over while the first is down.
    engine::Input::queueStep({InputEvent::pointerDown(0, {-5, MIDDLE_Y})});
    engine::Input::queueStep({InputEvent::pointerDown(1, {WIDTH / 2, 100})});
    for (int i = 0; i < 30; ++i) {
        engine::Input::queueStep({InputEvent::pointerMove(1, {WIDTH, 100})});
    }
    engine::Input::queueStep(
        {InputEvent::pointerUp(1, {WIDTH, 100}), InputEvent::pointerUp(0, {-5, MIDDLE_Y})});
    runUntilInputApplied();
    EXPECT_NEAR(controller->inputT(), 0.5f, 1e-4f);
}

TEST_F(EndGameSteeringTest, HeldKeysSteerBothWaysAndNeverPastAFullTurn) {
    holdKey(engine::KeyCode::D, 120);
    runUntilInputApplied();
    EXPECT_NEAR(controller->inputT(), 1, 0.01f);
    EXPECT_LE(controller->inputT(), 1);
    EXPECT_NEAR(turnDegrees(), 70, 1);
    // Twice as long as the first press, since the turn now has to cross the whole range from 1 to
    // 0 and not just half of it.
    holdKey(engine::KeyCode::LeftArrow, 240);
    runUntilInputApplied();
    EXPECT_NEAR(controller->inputT(), 0, 0.01f);
    EXPECT_GE(controller->inputT(), 0);
    EXPECT_NEAR(turnDegrees(), -70, 1);
}

TEST_F(EndGameSteeringTest, AShortKeyPressTurnsALittleLikeAShortSwipe) {
    holdKey(engine::KeyCode::A, 6);
    runUntilInputApplied();
    EXPECT_LT(controller->inputT(), 0.5f);
    // Six frames move the turn by less than 0.2, so a tap makes a small correction.
    EXPECT_GT(controller->inputT(), 0.3f);
}

TEST_F(EndGameSteeringTest, KeysAndASwipeTogetherStayWithinAFullTurn) {
    using engine::InputEvent;
    engine::Input::queueStep(
        {InputEvent::pointerDown(0, {WIDTH / 2, MIDDLE_Y}), InputEvent::keyDown(engine::KeyCode::D)});
    // Each round queues a move and an empty step, so key and finger push right together for 240
    // steps.
    for (int i = 0; i < 120; ++i) {
        engine::Input::queueStep({InputEvent::pointerMove(0, {WIDTH, MIDDLE_Y})});
        engine::Input::queueStep({});
    }
    engine::Input::queueStep(
        {InputEvent::pointerUp(0, {WIDTH, MIDDLE_Y}), InputEvent::keyUp(engine::KeyCode::D)});
    float highest = 0;
    // The highest value is taken while the input plays, so going past 1 for a moment would be
    // noticed even if the turn had settled back by the end.
    ASSERT_TRUE(runUntil(
        [&] {
            highest = std::max(highest, controller->inputT());
            return engine::Input::pendingSteps() == 0;
        },
        10));
    EXPECT_NEAR(highest, 1, 0.01f);
    EXPECT_LE(highest, 1);
    EXPECT_LE(turnDegrees(), 70.01f);
    // Back from full right: a swipe to the left edge undoes the whole turn, keys or not.
    swipe({WIDTH - 1, MIDDLE_Y}, {0, MIDDLE_Y}, 120);
    runUntilInputApplied();
    // The swipe starts one pixel inside the edge so that it counts, which leaves the target at 1 /
    // WIDTH instead of 0; the tolerance covers that.
    EXPECT_NEAR(controller->inputT(), 0, 0.01f);
}

} // namespace
} // namespace lanes::testing
