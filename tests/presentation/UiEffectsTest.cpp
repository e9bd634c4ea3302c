/*
 * Checks the small motion effects of buttons and flying letters by running frames of a sixtieth of
 * a second and measuring the transforms. The button tests add a component to an inactive object,
 * fill in its fields and only then activate it, so the effect begins with its settings in place.
 * Hiding and showing a button midway tests that an effect restarts from the original pose instead
 * of the one it was interrupted in. The letter tests cover flight speed, arrival and counting.
 */
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/presentation/AnimateToPosition.h"
#include "src/presentation/ButtonBreathe.h"
#include "src/presentation/ButtonHighlight.h"
#include "src/presentation/ButtonWobble.h"
#include "src/presentation/UiController.h"
#include "tests/progression/SceneFixture.h"

#include <gtest/gtest.h>

namespace lanes::testing {
namespace {

constexpr float FRAME = 1.0f / 60;

class UiEffectsTest : public SceneFixture {
protected:
    // Runs whole frames until the time is reached, so the real duration can exceed the request by
    // up to about a frame. The tolerances in the tests allow for that.
    static void runFor(float seconds) {
        for (float t = 0; t < seconds; t += FRAME) {
            frame(FRAME);
        }
    }
    // Rises from 0 to 1 at half its length and falls back to 0, so an effect's largest deflection
    // is easy to place in time.
    static engine::AnimationCurve swell() {
        return engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    }
};

TEST_F(UiEffectsTest, BreathingSwellsWidthAndHeightButNeverDepth) {
    engine::GameObject& button = engine::GameObject::create("Button");
    // A scale other than 1 shows that the swell multiplies the button's own size, while the
    // different depth reveals any change along that axis.
    button.transform().setLocalScale({2, 2, 3});
    button.setActive(false);
    button.addComponent<ButtonBreathe>().breatheCurve = swell();
    button.setActive(true);
    runFor(2.0f);
    EXPECT_NEAR(button.transform().localScale().x, 2 * ButtonBreathe::BREATHE_SCALE, 0.01f);
    EXPECT_FLOAT_EQ(button.transform().localScale().z, 3);
}

TEST_F(UiEffectsTest, ABreathingButtonShownAgainStartsFromItsOwnScale) {
    engine::GameObject& button = engine::GameObject::create("Button");
    button.setActive(false);
    button.addComponent<ButtonBreathe>().breatheCurve = swell();
    button.setActive(true);
    runFor(1.5f);
    // Makes sure the button is really enlarged when it is hidden; otherwise the check on the
    // restored scale would prove nothing.
    ASSERT_GT(button.transform().localScale().x, 1.01f);
    button.setActive(false);
    button.setActive(true);
    EXPECT_NEAR(button.transform().localScale().x, 1, 1e-3f);
}

TEST_F(UiEffectsTest, TheShineWaitsThenSweepsToTheMirroredSideAndRestartsWhenShownAgain) {
    engine::RectTransform& button = engine::RectTransform::create("Button", nullptr);
    engine::RectTransform& shine = engine::RectTransform::create("Shine", &button);
    shine.setLocalPosition({-120, 5, 0});
    auto& image = shine.gameObject().addComponent<engine::Image>();
    button.gameObject().setActive(false);
    button.gameObject().addComponent<ButtonHighlight>().highlight = &image;
    button.gameObject().setActive(true);

    // Just short of the three seconds of rest. The next second takes the time to 3.9, well into
    // the sweep.
    runFor(2.9f);
    EXPECT_FLOAT_EQ(shine.localPosition().x, -120) << "three seconds of rest first";
    runFor(1.0f);
    EXPECT_GT(shine.localPosition().x, -120);
    button.gameObject().setActive(false);
    button.gameObject().setActive(true);
    EXPECT_FLOAT_EQ(shine.localPosition().x, -120);
    // The height must survive the restart too, as the sweep runs sideways only.
    EXPECT_FLOAT_EQ(shine.localPosition().y, 5);
}

TEST_F(UiEffectsTest, AWobbleSwingsFiveDegreesAfterTwoSecondsAndRestartsFromTheStartAngles) {
    engine::GameObject& button = engine::GameObject::create("Button");
    button.setActive(false);
    button.addComponent<ButtonWobble>().buttonWaveCurve = swell();
    button.setActive(true);
    runFor(1.9f);
    EXPECT_NEAR(button.transform().localEulerAngles().z, 0, 1e-3f);
    // Now 2.6 seconds in, 0.6 seconds after the rest ends, where the swing is near its full angle.
    runFor(0.7f);
    EXPECT_NEAR(button.transform().localEulerAngles().z, ButtonWobble::WOBBLE_DEGREES, 0.3f);
    button.setActive(false);
    button.setActive(true);
    EXPECT_NEAR(button.transform().localEulerAngles().z, 0, 1e-3f);
}

TEST_F(UiEffectsTest, AFlyingLetterWithinAHundredthOfItsTargetArrivesOnItsFirstFrame) {
    auto& controller = engine::GameObject::create("Ui").addComponent<UiController>();
    engine::GameObject& letter = engine::GameObject::create("Letter");
    letter.transform().setPosition({100, 100, 0});
    // The gap is 0.005, under the arrival distance of 0.01, so no flight is needed.
    letter.addComponent<AnimateToPosition>().targetPosition = {100.005f, 100, 0};
    frame(FRAME);
    EXPECT_EQ(controller.letterCount, 1);
    // The arrived letter is gone after this second frame, and it must not add to the count again
    // while it waits to be removed.
    frame(FRAME);
    EXPECT_EQ(engine::GameObject::find("Letter"), nullptr);
    EXPECT_EQ(controller.letterCount, 1) << "counted once";
}

TEST_F(UiEffectsTest, AFlyingLetterMovesAThousandUnitsASecond) {
    engine::GameObject& letter = engine::GameObject::create("Letter");
    // The target is two seconds away at this speed, so the letter can't arrive during the
    // measurement.
    letter.addComponent<AnimateToPosition>().targetPosition = {0, 2000, 0};
    frame(FRAME); // starts
    runFor(0.5f);
    // Half a second at 1000 units a second is 500. One frame covers about 17 units, so the
    // tolerance of 20 absorbs a single extra frame.
    EXPECT_NEAR(letter.transform().position().y, 500, 20);
}

} // namespace
} // namespace lanes::testing
