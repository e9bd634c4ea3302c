/*
 * Runs the countdown overlay frame by frame and checks its letter, its popping texts and their
 * scaling. Each test builds the prefab anew, starts counts through the controller and then looks
 * for the live texts under its container.
 */
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/CountdownPrefab.h"
#include "src/game/CountdownController.h"
#include "src/game/CountdownText.h"
#include "tests/game/GameTestFixture.h"

#include <string>
#include <vector>

namespace lanes {
namespace {

class CountdownTest : public testing::GameTestFixture {
protected:
    // The base set-up must run before the prefab is built. The two curves differ so that a test
    // can tell which one a text follows.
    void SetUp() override {
        GameTestFixture::SetUp();
        controller =
            &CountdownPrefab::build(engine::AnimationCurve::linear(), engine::AnimationCurve::constant(2));
    }

    std::vector<CountdownText*> popping() const {
        return controller->countdownContainer->gameObject().getComponentsInChildren<CountdownText>();
    }

    CountdownController* controller = nullptr;
};

TEST_F(CountdownTest, OverlayStartsHiddenAndShowsWithAnEmptyLetter) {
    frame();
    EXPECT_EQ(controller->countdownCanvasGroup->alpha, 0);

    controller->setLetter('K');
    EXPECT_EQ(controller->letterShufflingText->text, "K");
    controller->showCountdownCanvas();
    EXPECT_EQ(controller->countdownCanvasGroup->alpha, 1);
    EXPECT_EQ(controller->letterShufflingText->text, "");
}

// A count of 0 shows "GO". Each number gets 60 frames before the next, so an old text may overlap
// a new one briefly, but a third must never join them.
TEST_F(CountdownTest, FullCountShowsThreeTwoOneGoWithAtMostTwoTextsAtOnce) {
    frame();
    std::vector<std::string> shown;
    std::size_t mostAtOnce = 0;
    for (int time = 3; time >= 0; --time) {
        controller->showCountdown(time);
        shown.push_back(popping().back()->text->text);
        for (int i = 0; i < 60; ++i) {
            frame();
            mostAtOnce = std::max(mostAtOnce, popping().size());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO"}));
    EXPECT_LE(mostAtOnce, 2u);

    // The last text goes within a frame or two of its one-second life.
    frames(2);
    EXPECT_TRUE(popping().empty());
}

// Both texts start together, so after half a second the line gives about 0.5. The tolerance allows
// for frames that do not end exactly there.
TEST_F(CountdownTest, NumbersAndTheWordScaleAlongTheirOwnCurves) {
    frame();
    controller->showCountdown(2);
    controller->showCountdown(0);
    runFor(0.5f);
    const auto texts = popping();
    ASSERT_EQ(texts.size(), 2u);
    // Numbers follow the straight line, the word the constant 2.
    EXPECT_NEAR(texts[0]->transform().localScale().x, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(texts[1]->transform().localScale().x, 2.0f);
}

// The search passes true to include inactive objects, so a text that was merely hidden and not
// removed would still be found.
TEST_F(CountdownTest, APoppingTextHiddenEarlyIsGoneToo) {
    frame();
    controller->showCountdown(1);
    frame();
    ASSERT_EQ(popping().size(), 1u);
    popping().front()->gameObject().setActive(false);
    frame();
    EXPECT_TRUE(
        controller->countdownContainer->gameObject().getComponentsInChildren<CountdownText>(true).empty());
}

} // namespace
} // namespace lanes
