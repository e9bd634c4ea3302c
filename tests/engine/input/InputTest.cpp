/*
 * Feeds scripted and platform-style events into Input and checks what each frame reports. Queued
 * steps are consumed one per beginFrame(), which also ages the states: a touch that began becomes
 * moved, stationary or ended, and one-frame flags and typed text disappear. Posted events are
 * instead packed into shared steps as far as their order allows.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Input is static and shared between tests, so it is cleared on both sides to keep leftover
    // steps or held keys out of the next one.
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
};

} // namespace

TEST_F(InputTest, APressBeginsInOneFrameEndsInTheNextAndIsGoneAfter) {
    Input::queuePress({100, 200});

    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).position, Vec2(100, 200));
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));

    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    // In the release frame the button is no longer held, though the ended touch is still counted
    // until the next frame.
    EXPECT_FALSE(Input::getMouseButton(0));

    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::getMouseButtonUp(0));
}

TEST_F(InputTest, ADragMovesOneFrameAPointWithItsDeltaAndRestsWhenNothingMoves) {
    // Three points take four frames: Began at the first, Moved at each of the other two, and Ended
    // at the last with no delta.
    Input::queueDrag({{10, 10}, {30, 10}, {30, 50}});
    Input::beginFrame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);

    Input::beginFrame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(20, 0));

    Input::beginFrame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).position, Vec2(30, 50));

    Input::beginFrame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(0, 0));

    Input::queueStep({InputEvent::pointerDown(0, {1, 1})});
    Input::beginFrame();
    // The queue is empty by now, so the finger stays down without moving and reports Stationary.
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, KeysAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    Input::queueStep({InputEvent::keyDown(KeyCode::Return)});
    // Puts an empty frame between press and release, where the key is held but no longer newly
    // down.
    Input::queueIdleFrames(1);
    Input::queueStep({InputEvent::keyUp(KeyCode::Return)});

    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::getKey(KeyCode::Return));
    EXPECT_TRUE(Input::anyKeyDown());

    Input::beginFrame();
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::getKey(KeyCode::Return));

    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Return));
    EXPECT_FALSE(Input::getKey(KeyCode::Return));
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Backspace));
}

TEST_F(InputTest, TypedTextLastsOneFrameAndStepsApplyInQueueOrder) {
    Input::queueText("Bär");
    Input::queueKeyPress(KeyCode::Backspace);
    Input::queueText("n");
    // One step for each text and two for the key, its press and its release.
    EXPECT_EQ(Input::pendingSteps(), 4u);

    Input::beginFrame();
    EXPECT_EQ(Input::inputString(), "Bär");
    Input::beginFrame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Backspace));
    // This frame only releases Backspace; the "n" comes with the next one.
    Input::beginFrame();
    Input::beginFrame();
    EXPECT_EQ(Input::inputString(), "n");
    EXPECT_EQ(Input::pendingSteps(), 0u);
}

TEST_F(InputTest, PlatformEventsShareAFrameUnlessTheSameFingerOrKeyChangesTwice) {
    Input::post(InputEvent::mouseMove({5, 5}));
    Input::post(InputEvent::pointerDown(0, {5, 5}));
    Input::post(InputEvent::typed("a"));
    Input::post(InputEvent::typed("b"));
    // The finger already went down in the first step, so its release opens a second. Key A goes
    // down there too, and its release needs a third.
    Input::post(InputEvent::pointerUp(0, {6, 6}));
    Input::post(InputEvent::keyDown(KeyCode::A));
    Input::post(InputEvent::keyUp(KeyCode::A));
    // Order is kept: the key's press follows the release, so it waits for the release's frame.
    EXPECT_EQ(Input::pendingSteps(), 3u);

    Input::beginFrame();
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_EQ(Input::inputString(), "ab");
    EXPECT_TRUE(Input::getMouseButtonDown(0));

    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(6, 6));
    EXPECT_TRUE(Input::getKeyDown(KeyCode::A));

    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::A));
}

TEST_F(InputTest, TwoFingersInOneStepAreTwoTouchesInTheOrderTheyWentDown) {
    Input::queueStep({InputEvent::pointerDown(3, {1, 1}), InputEvent::pointerDown(7, {2, 2})});
    Input::queueStep({InputEvent::pointerCancel(3)});
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 3);
    EXPECT_EQ(Input::getTouch(1).fingerId, 7);
    // Neither finger has id 0, the one used where the other tests expect mouse button 0.
    EXPECT_FALSE(Input::getMouseButton(0));

    Input::beginFrame();
    // A cancelled touch stays listed for one frame; after that finger 7 moves up to index 0, so an
    // index does not identify a finger across frames.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 7);
}
