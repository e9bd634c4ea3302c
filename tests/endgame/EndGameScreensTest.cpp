/*
 * Checks the two overlays of the bonus stage, the steering hint and the bonus banner, by stepping
 * time and reading alpha, scale, position and active state. SetUp builds both from the scene data
 * and hands them to the controller, so starting a stage shows them; some tests call show() on the
 * hint directly to time it without a stage.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/endgame/BonusTextContainer.h"
#include "src/endgame/EndGameOnBoarding.h"
#include "tests/endgame/EndGameFixture.h"

namespace lanes::testing {
namespace {

class EndGameScreensTest : public EndGameFixture {
protected:
    void SetUp() override {
        EndGameFixture::SetUp();
        EndGamePrefabs::Screens screens = EndGamePrefabs::buildScreens(data);
        hint = &screens.onBoarding;
        banner = &screens.bonusBanner;
        controller->endGameOnBoarding = hint;
        controller->bonusTextContainer = banner;
        frame(FRAME);
    }
    EndGameOnBoarding* hint = nullptr;
    BonusTextContainer* banner = nullptr;
};

TEST_F(EndGameScreensTest, TheHintShowsOnTheFirstStageOnly) {
    startStage({"Pear"});
    EXPECT_TRUE(hint->gameObject().activeSelf());
    runFor(5);
    EXPECT_FALSE(hint->gameObject().activeSelf()) << "it fades out on its own";
    // Reaching the last cylinder already ends the first stage, so the stopEndGame() after it
    // changes nothing; the next stage can then start.
    controller->SetFarthestReachedCylinder(*courseBuilder->getLastCylinder());
    controller->stopEndGame();
    startStage({"Pear"});
    // Proves that the second stage did begin, so the hidden hint below is not just a stage that
    // failed to start.
    EXPECT_EQ(record().endGamesStarted, 2);
    EXPECT_FALSE(hint->gameObject().activeSelf());
}

TEST_F(EndGameScreensTest, TheHandStartsRightAndReachesTheLeftOneSecondAfterTheFadeIn) {
    hint->show();
    runFor(0.5f + 1.0f / 60);
    // One frame after the half-second wait the hand may already have moved a little, hence the
    // tolerance of 3 here and 1 at the far end.
    EXPECT_NEAR(hint->hand->localPosition().x, hint->rightPoint->localPosition().x, 3) << "just set off";
    runFor(1.0f);
    EXPECT_NEAR(hint->hand->localPosition().x, hint->leftPoint->localPosition().x, 1);
}

TEST_F(EndGameScreensTest, TheHintFadesInAfterHalfASecondAndOutAfterThreeMore) {
    hint->show();
    runFor(0.4f);
    EXPECT_FLOAT_EQ(hint->canvasGroup->alpha, 0);
    // The checks fall 0.4 s, 1.6 s and 4.6 s after show().
    runFor(1.2f);
    EXPECT_FLOAT_EQ(hint->canvasGroup->alpha, 1);
    runFor(3.0f);
    EXPECT_FALSE(hint->gameObject().activeSelf());
}

TEST_F(EndGameScreensTest, TheHintNamesSwipesAndKeys) {
    const std::string text = EndGameOnBoarding::HINT_TEXT;
    EXPECT_NE(text.find("Swipe"), std::string::npos);
    EXPECT_NE(text.find("arrow keys"), std::string::npos);
    EXPECT_NE(text.find("A / D"), std::string::npos);
}

TEST_F(EndGameScreensTest, TheBannerPlaysOnceAtTheStartAndHidesItself) {
    EXPECT_FALSE(banner->gameObject().activeSelf()) << "hidden until played";
    startStage({"Pear"});
    EXPECT_TRUE(banner->gameObject().activeSelf());
    EXPECT_FALSE(banner->bonusText->gameObject().activeSelf()) << "the arrows come first";
    runFor(0.3f);
    EXPECT_TRUE(banner->bonusText->gameObject().activeSelf());
    EXPECT_GT(banner->bonusText->transform().localScale().x, 1) << "it drops in from three times its size";
    runFor(0.5f);
    EXPECT_NEAR(banner->bonusText->color.a, 1, 0.01f);
    // Red and blue are checked next to alpha because a fade that wrote a whole colour would turn
    // the word white or black and still pass the alpha check.
    EXPECT_GT(banner->bonusText->color.r, 0.9f) << "the word keeps its own (yellow) colour while it fades";
    EXPECT_LT(banner->bonusText->color.b, 0.3f);
    EXPECT_NEAR(banner->arrowRight->localPosition().x, banner->arrowRightEndPivot->localPosition().x, 0.01f);
    // This makes 1.8 s since the start, by when the banner has switched itself off.
    runFor(1.0f);
    EXPECT_FALSE(banner->gameObject().activeSelf());
}

} // namespace
} // namespace lanes::testing
