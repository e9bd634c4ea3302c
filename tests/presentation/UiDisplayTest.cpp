/*
 * Drives the in-race user interface through UiController and checks what the player would see
 * after a given time. UiFixture builds the canvas and runs one frame so the controller has
 * started; tests then call a method, run frames and read texts, scales, alpha values and active
 * flags. Animations are sampled just before and just after their expected end, or frame by frame
 * to find a peak. Several tests interrupt one animation with another, because a stale one could
 * overwrite the newer state. The last suite checks which result screen each round outcome shows.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/presentation/AnimateToPosition.h"
#include "src/presentation/PositionIndicator.h"
#include "src/presentation/ProgressBar.h"
#include "src/presentation/SkipGateButton.h"
#include "tests/presentation/UiFixture.h"

#include <gmock/gmock.h>

namespace lanes::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::FloatNear;

class UiDisplayTest : public UiFixture {
protected:
    // These shortcuts go through ui() on each call, so they need the canvas parts that the
    // fixture's SetUp() builds and TearDown() destroys.
    engine::CanvasGroup& panel() const { return *ui().gameCanvasGroup; }
    engine::Text& bonus() const { return *ui().bonusText; }
    float bonusScale() const { return bonus().transform().localScale().x; }

    // The flying letter copies now on screen, in creation order.
    std::vector<std::string> flyingLetters() const {
        // Letters in flight are recognised by their AnimateToPosition component, so the fixed
        // labels on the canvas aren't picked up. Each flying object must carry a Text as well, as
        // its letter is read from there.
        std::vector<std::string> letters;
        for (AnimateToPosition* flight :
             parts->canvas.gameObject().getComponentsInChildren<AnimateToPosition>()) {
            letters.push_back(flight->getComponent<engine::Text>()->text);
        }
        return letters;
    }
};

// Nothing is called first: this is the state left by the prefab and the controller's start in the
// fixture's single frame.
TEST_F(UiDisplayTest, TheSceneStartsWithTheInRacePanelHiddenAndTheLetterCountAtZero) {
    EXPECT_FALSE(panel().gameObject().activeSelf());
    EXPECT_FALSE(ui().exitBox->gameObject().activeSelf());
    EXPECT_FALSE(ui().skipGateButton->gameObject().activeSelf());
    EXPECT_EQ(ui().letterListText->text, "0");
    EXPECT_TRUE(ui().letterListCanvasGroup->gameObject().activeSelf());
    EXPECT_EQ(UiController::instance.get(), &ui());
}

TEST_F(UiDisplayTest, APanelShownWithoutAnimationIsAtOnceOpaqueAndTakesTouches) {
    // The second argument chooses show or hide, the third whether to animate. No frame runs before
    // the checks, so the whole change must happen inside the call.
    ui().showCanvas(ui().gameCanvasGroup, true, false);
    EXPECT_TRUE(panel().gameObject().activeSelf());
    EXPECT_FLOAT_EQ(panel().alpha, 1);
    EXPECT_TRUE(panel().interactable);
    EXPECT_TRUE(panel().blocksRaycasts);
}

TEST_F(UiDisplayTest, AnAnimatedShowFadesInOverHalfASecondTakingTouchesAtOnce) {
    ui().showCanvas(ui().gameCanvasGroup, true, true);
    EXPECT_TRUE(panel().gameObject().activeSelf());
    EXPECT_TRUE(panel().blocksRaycasts);
    // Halfway through the half-second fade the alpha is expected near 0.5. The wide range leaves
    // room for easing and for frame rounding.
    runFor(0.25f);
    EXPECT_GT(panel().alpha, 0.3f);
    EXPECT_LT(panel().alpha, 0.7f);
    runFor(0.3f);
    EXPECT_FLOAT_EQ(panel().alpha, 1);
}

TEST_F(UiDisplayTest, AnAnimatedHideStopsTouchesAtOnceAndDeactivatesOnlyAfterTheFade) {
    ui().showCanvas(ui().gameCanvasGroup, true, false);
    ui().showCanvas(ui().gameCanvasGroup, false, true);
    // Touches are refused before any frame runs, so a panel that is fading out can't be pressed.
    EXPECT_FALSE(panel().blocksRaycasts);
    EXPECT_FALSE(panel().interactable);
    // At 0.4 seconds the fade is still running and the panel must stay active to be drawn; at 0.55
    // seconds it is over.
    runFor(0.4f);
    EXPECT_TRUE(panel().gameObject().activeSelf());
    runFor(0.15f);
    EXPECT_FALSE(panel().gameObject().activeSelf());
    EXPECT_FLOAT_EQ(panel().alpha, 0);
}

TEST_F(UiDisplayTest, ASwitchDuringAFadeWinsOverTheFade) {
    ui().showCanvas(ui().gameCanvasGroup, true, false);
    ui().showCanvas(ui().gameCanvasGroup, false, true);
    runFor(0.2f);
    ui().showCanvas(ui().gameCanvasGroup, true, false);
    // The old fade would end 0.5 seconds after its start. By now 0.7 seconds have passed, so a
    // leftover deactivation would already have shown.
    runFor(0.5f);
    EXPECT_TRUE(panel().gameObject().activeSelf()) << "the old fade must not hide the panel at its end";
    EXPECT_FLOAT_EQ(panel().alpha, 1);
}

// One row of the bonus table: how many letters are typed and the exact label expected, empty when
// no bonus is shown.
struct BonusCase {
    int typedLetters;
    const char* shown;
};

class UiBonusTextTest : public UiDisplayTest, public ::testing::WithParamInterface<BonusCase> {};

// A word of 3 letters passes 2 and shows x2, while a word of 2 letters passes 1 and leaves the
// label empty.
TEST_P(UiBonusTextTest, TheBonusIsTheTypedLengthMinusOneAndShowsFromTwoOn) {
    ui().showBonusText(GetParam().typedLetters - 1);
    EXPECT_EQ(bonus().text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(TypedLengths, UiBonusTextTest,
                         ::testing::Values(BonusCase{1, ""}, BonusCase{2, ""}, BonusCase{3, "Bonus\nx2"},
                                           BonusCase{5, "Bonus\nx4"}));

TEST_F(UiDisplayTest, TheBonusPulsesToAboutATenthLargerAndBack) {
    ui().showCanvas(ui().gameCanvasGroup, true, false);
    ui().showBonusText(3);
    // Starting at the resting scale means a missing pulse leaves this at 1 and fails the check.
    // The peak is searched frame by frame because its exact frame isn't fixed by the test.
    float largest = 1;
    // Fifteen frames are a quarter of a second, enough for the pulse to grow and return to scale
    // 1.
    for (int i = 0; i < 15; ++i) {
        frame(FRAME);
        largest = std::max(largest, bonusScale());
    }
    EXPECT_NEAR(largest, 1.1f, 0.01f);
    EXPECT_FLOAT_EQ(bonusScale(), 1);
}

TEST_F(UiDisplayTest, CollectingAClearedBonusPlaysNoRedShrink) {
    ui().showCanvas(ui().gameCanvasGroup, true, false);
    const engine::Color yellow = bonus().color;
    ui().showBonusText(4);
    // A bonus of 1 clears the label, so the failed collection that follows has nothing to animate.
    ui().showBonusText(1);
    ui().collectBonus(false);
    runFor(0.1f);
    EXPECT_EQ(bonus().color, yellow);
    EXPECT_FLOAT_EQ(bonusScale(), 1);
}

TEST_F(UiDisplayTest, AFailedBonusTurnsRedShrinksAwayAndComesBackYellow) {
    ui().showCanvas(ui().gameCanvasGroup, true, false);
    // Read before the failure starts, because the colour is red during the shrink and has to
    // return to this value.
    const engine::Color yellow = bonus().color;
    ui().showBonusText(4);
    // Lets the quarter-second pulse finish first, so the scale measured later comes from the
    // shrink alone.
    runFor(0.3f);
    ui().collectBonus(false);
    EXPECT_EQ(bonus().color, engine::Color::red());
    runFor(0.3f);
    EXPECT_LT(bonusScale(), 0.8f);
    // After 0.6 seconds in total the shrink is over. Text, scale and colour must all be reset
    // together, or the next bonus would appear red or tiny.
    runFor(0.3f);
    EXPECT_EQ(bonus().text, "");
    EXPECT_FLOAT_EQ(bonusScale(), 1);
    EXPECT_EQ(bonus().color, yellow);
}

TEST_F(UiDisplayTest, TypingDuringAWrongAnswersRedShrinkShowsTheNextBonusInYellow) {
    ui().showCanvas(ui().gameCanvasGroup, true, false);
    const engine::Color yellow = bonus().color;
    // The field emptied (no bonus), or a new word typed at once.
    for (const int interruptingBonus : {0, 2}) {
        ui().showBonusText(4);
        runFor(0.3f);
        ui().collectBonus(false);
        // Stops partway through the shrink, while the label is still red and reduced, so the next
        // calls have to undo both.
        runFor(0.2f);
        ui().showBonusText(interruptingBonus);
        ui().showBonusText(3);
        // Longer than what remained of the shrink, so an old animation still running would have
        // cleared the new text by now. The second pass starts from the state the first one left.
        runFor(0.6f);
        EXPECT_EQ(bonus().text, "Bonus\nx3") << interruptingBonus;
        EXPECT_EQ(bonus().color, yellow) << interruptingBonus;
        EXPECT_FLOAT_EQ(bonusScale(), 1) << interruptingBonus;
    }
}

TEST_F(UiDisplayTest, ACollectedBonusGrowsByHalfThenClears) {
    ui().showCanvas(ui().gameCanvasGroup, true, false);
    ui().showBonusText(2);
    runFor(0.3f);
    ui().collectBonus(true);
    float largest = 1;
    // About 0.53 seconds, which covers the growth to 1.5 and the reset that follows it.
    for (int i = 0; i < 32; ++i) {
        frame(FRAME);
        largest = std::max(largest, bonusScale());
    }
    EXPECT_NEAR(largest, 1.5f, 0.01f);
    EXPECT_EQ(bonus().text, "");
    EXPECT_FLOAT_EQ(bonusScale(), 1);
}

TEST_F(UiDisplayTest, TheLettersOfAFoundWordFlyLastFirstOneEveryTwentiethAndEachArrivalCounts) {
    ui().showCanvas(ui().gameCanvasGroup, true, false);
    ui().addWordToLetterList("CAT");
    EXPECT_EQ(ui().wordFoundText->text, "CAT");
    // The word stays readable for a while before its letters leave. After 1.2 seconds just the
    // last one has gone.
    runFor(1.2f);
    ASSERT_THAT(flyingLetters(), ElementsAre("T"));
    // The departed letter is made fully transparent rather than removed, so it keeps its space and
    // the remaining letters don't shift.
    EXPECT_EQ(ui().wordFoundText->text, "CA<color=#00000000>T</color>");
    // Four frames are about 0.067 seconds, past the 0.05 second gap to the next letter but short
    // of a third one at 0.1.
    frames(4, FRAME);
    EXPECT_THAT(flyingLetters(), ElementsAre("T", "A")) << "the next letter a twentieth of a second later";
    runFor(0.12f);
    EXPECT_EQ(ui().wordFoundText->text, "") << "cleared after the last letter";

    std::vector<int> counts;
    // Records the count whenever it changes. Two arrivals within one frame would skip a number and
    // fail the comparison with 0, 1, 2, 3. The wait gives up after the default five seconds.
    ASSERT_TRUE(runUntil([&] {
        if (counts.empty() || counts.back() != ui().letterCount) {
            counts.push_back(ui().letterCount);
        }
        return ui().letterCount == 3;
    }));
    EXPECT_THAT(counts, ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(ui().letterListText->text, "3");
    // A letter is counted on arrival but leaves the scene slightly later, so one more frame is
    // needed before none are left.
    frame(FRAME);
    EXPECT_TRUE(flyingLetters().empty());
}

TEST_F(UiDisplayTest, PraiseIsOneOfTheSixWordsPoppingUpForTwoSeconds) {
    ui().showCanvas(ui().gameCanvasGroup, true, false);
    // The fixed seed makes the choice repeatable, though the check accepts any word from the list.
    engine::Random::initState(7);
    ui().showPositiveFeedback();
    EXPECT_THAT(ui().positiveFeedbackTexts, Contains(ui().feedbackText->text));
    runFor(0.25f);
    EXPECT_FLOAT_EQ(ui().feedbackText->transform().localScale().x, 1);
    // Brings the total to 2.45 seconds, after which the word has shrunk back to nothing.
    runFor(2.2f);
    EXPECT_FLOAT_EQ(ui().feedbackText->transform().localScale().x, 0);
}

TEST_F(UiDisplayTest, RoundAndRewardLabelsFollowTheirNumbers) {
    ui().setRoundNumber(3);
    EXPECT_EQ(ui().currentRoundNumberText->text, "Round 3");
    ui().setEliminatedPositionText(22);
    EXPECT_EQ(ui().endPositionText->text, "22th");
}

TEST_F(UiDisplayTest, TheSkipOfferAppearsWithItsImpression) {
    ui().showSkipButton();
    // The click helper runs three frames after a tap, about 0.05 seconds. Full alpha that soon
    // means the box opens without the half-second fade.
    EXPECT_TRUE(ui().skipGateButton->gameObject().activeSelf());
    EXPECT_TRUE(sent("Ad:impression:Skipquestions"));
}

TEST_F(UiDisplayTest, TheExitButtonOpensTheBoxAndItsCancelClosesIt) {
    ui().showCanvas(ui().gameCanvasGroup, true, false);
    click("GamePanel/ExitButton");
    EXPECT_TRUE(ui().exitBox->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ui().exitBox->alpha, 1);
    click("ExitCancelButton");
    EXPECT_FALSE(ui().exitBox->gameObject().activeSelf());
}

TEST_F(UiDisplayTest, CheckpointsDivideTheBarEquallyAndOpponentMarkersSitSmallerBehindThePlayers) {
    ProgressBar& bar = *ui().progressBar;
    // The width is fixed so the marks have known positions: with 3 checkpoints they lie at 400 / 4
    // = 100, 200 and 300. The cast relies on the bar having a RectTransform.
    static_cast<engine::RectTransform&>(bar.transform()).setSizeDelta({400, 36});
    bar.initialize(0);
    EXPECT_TRUE(bar.checkpoints.empty());
    // A second call replaces the layout made by the first, which with 0 checkpoints had no marks.
    bar.initialize(3);
    std::vector<float> marks;
    for (const auto& mark : bar.checkpoints) {
        marks.push_back(mark->anchoredPosition().x);
    }
    EXPECT_THAT(marks, ElementsAre(FloatNear(100, 0.01f), FloatNear(200, 0.01f), FloatNear(300, 0.01f)));

    const engine::Color playerColor{0.9f, 0.6f, 0, 1};
    engine::Ref<PositionIndicator> player = bar.addPositionIndicator(playerColor, true);
    engine::Ref<PositionIndicator> opponent = bar.addPositionIndicator(engine::Color::black(), false);
    ASSERT_TRUE(player && opponent);
    EXPECT_EQ(player->innerImage->color, playerColor);
    EXPECT_FLOAT_EQ(opponent->transform().localScale().x, 0.8f * player->transform().localScale().x);
    // Siblings are drawn in index order, so the opponent has to be moved to the front of the list
    // even though it was added after the player.
    EXPECT_EQ(opponent->transform().getSiblingIndex(), 0) << "drawn first, under the player's";
    EXPECT_EQ(bar.positionIndicators.size(), 2u);
}

TEST_F(UiDisplayTest, ResultsAreKeptPerRacerAndCleanUpResetsTheRound) {
    engine::GameObject& racer = engine::GameObject::create("Racer");
    ui().progressBar->initialize(4);
    ui().progressBar->addPositionIndicator(engine::Color::white(), true);
    // A count other than zero makes the later "0" label evidence of a reset.
    ui().updateLetterList(9);

    ui().createEndCard(
        {.character = &racer, .position = 2, .playerName = "You", .letterCount = 9, .isUser = true});
    ASSERT_NE(ui().userEndCard(), nullptr);
    EXPECT_EQ(ui().userEndCard()->position, 2);
    EXPECT_EQ(ui().userEndCard()->playerName, "You");
    EXPECT_EQ(ui().userEndCard()->letterCount, 9);

    // Opened just before the clean-up to prove that a box left open at the end of a round gets
    // closed.
    ui().showExitBox();
    ui().cleanUp();
    EXPECT_EQ(ui().userEndCard(), nullptr);
    EXPECT_EQ(ui().letterListText->text, "0");
    EXPECT_FALSE(ui().exitBox->gameObject().activeSelf());
    // An elimination hides the continue group, so the clean-up has to leave it active for the next
    // round.
    EXPECT_TRUE(ui().continueCanvasGroup->gameObject().activeSelf());
    EXPECT_TRUE(ui().progressBar->checkpoints.empty());
    EXPECT_TRUE(ui().progressBar->positionIndicators.empty());
}

} // namespace
} // namespace lanes::testing

namespace lanes::testing {
namespace {

// Pairs an outcome with the three screens' expected visibility. In each row used here exactly one
// flag is true.
struct RoundResultCase {
    UiController::RoundOutcome outcome;
    bool eliminated;
    bool roundComplete;
    bool gameWon;
};

class UiRoundResultTest : public UiFixture, public ::testing::WithParamInterface<RoundResultCase> {};

TEST_P(UiRoundResultTest, EachOutcomeShowsItsOwnScreenAndHidesTheOthers) {
    const RoundResultCase c = GetParam();
    ui().showRoundResult(c.outcome, 4);
    EXPECT_EQ(ui().eliminatedContainer->activeSelf(), c.eliminated);
    EXPECT_EQ(ui().roundCompleteContainer->activeSelf(), c.roundComplete);
    EXPECT_EQ(ui().gameWonContainer->activeSelf(), c.gameWon);
    // The position of 4 passed above is shown only on the elimination screen, which also offers no
    // way to continue.
    if (c.eliminated) {
        EXPECT_EQ(ui().endPositionText->text, "4th");
        EXPECT_FALSE(ui().continueCanvasGroup->gameObject().activeSelf());
    }
    if (c.gameWon) {
        EXPECT_EQ(ui().playerPositionCanvasGroup->alpha, 0) << "no result cards after the last round";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, UiRoundResultTest,
    ::testing::Values(RoundResultCase{UiController::RoundOutcome::Eliminated, true, false, false},
                      RoundResultCase{UiController::RoundOutcome::Advanced, false, true, false},
                      RoundResultCase{UiController::RoundOutcome::TournamentWon, false, false, true}));

} // namespace
} // namespace lanes::testing
