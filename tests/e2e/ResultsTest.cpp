/*
 * Plays games through the results screens and checks what they pay, save and start next. The
 * fixture's helpers form a chain: playRace() wins or deliberately loses, reachResults() clears the
 * popups in the way, click() presses a button, and reachNextRace() or reachStartScreen() waits for
 * the transition that follows. Progress is read through record(), while storedDiamonds() rereads
 * what was saved, so tests can tell a reward in memory from one that survives a restart. Some
 * tests also call the game's handlers directly, to press where a button would refuse.
 */
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/game/GameController.h"
#include "src/game/RoundController.h"
#include "src/presentation/GameOverCanvas.h"
#include "src/presentation/OneTimeOfferCanvas.h"
#include "src/presentation/PlayerPositionCard.h"
#include "src/presentation/ReviveButton.h"
#include "src/presentation/UiController.h"
#include "src/progression/LeagueUnlockBox.h"
#include "src/progression/PersistableStateController.h"
#include "src/progression/StartCanvas.h"
#include "src/race/Character.h"
#include "src/services/HeadlessReviewPanel.h"
#include "src/services/ReviewView.h"
#include "src/services/WatchVideoButton.h"
#include "tests/e2e/HeadlessGame.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <ostream>

namespace lanes::testing {
namespace {

using ::testing::Contains;

// In seconds, and generous: it covers the way from the finish line to the results as well as the
// transition to the next race or start screen.
constexpr float RESULTS_TIMEOUT = 120;

// Looks the record up on each call instead of keeping a reference, because tests recreate the
// controller with Create() to reread the store.
PersistableState& record() {
    return PersistableStateController::Instance()->PersistableState();
}

// Whole games through the results screens: claims, the double reward, revives, the one-time offer
// and the rating prompt, as a person plays them.
class ResultsTest : public HeadlessGame {
protected:
    // Plays the running race: answers every wall right, or, with `lose`, waits at the first wall
    // until as many opponents are home as the round lets advance, and only then answers.
    void playRace(bool lose) {
        // Losing is arranged by places. If three advance, the player waits until three opponents
        // are home; places 1 to 3 are then taken, and even a faultless run ends fourth at best.
        if (lose) {
            ASSERT_TRUE(runToNextWall());
            const int advancing = rounds().currentRound().playersAdvancing();
            ASSERT_TRUE(driver().runUntil(
                [this, advancing] {
                    int home = 0;
                    for (const auto& racer : game().characters) {
                        // Counts opponents only; an empty entry is skipped and a finalPosition of
                        // 0 means still running.
                        home += racer && !racer->isUser && racer->finalPosition > 0 ? 1 : 0;
                    }
                    return home >= advancing;
                },
                RACE_TIMEOUT))
                << "the opponents did not finish";
        }
        playToFinish();
    }
    // Runs until the results screen is up, declining a one-time offer and closing the rating prompt
    // on the way; counts both.
    void reachResults() {
        // The predicate acts as well as checks: it presses buttons and runs the driver itself
        // until the press is applied. Without that a popup would stay in front of the results
        // until the timeout.
        const bool up = driver().runUntil(
            [this] {
                if (GameDriver::isClickable("NoThanksButton")) {
                    driver().clickButton("NoThanksButton");
                    driver().runUntilInputApplied();
                }
                if (ReviewView::isShowing() && GameDriver::isClickable("ReviewCancelButton")) {
                    // Counted before the click that closes the prompt, and summed over the whole
                    // test, so a prompt that came back in a later round would show.
                    ++promptsSeen;
                    driver().clickButton("ReviewCancelButton");
                    driver().runUntilInputApplied();
                }
                // Either button will do, so the helper serves passed and lost races alike.
                return game().resultsShown() &&
                       (GameDriver::isClickable("ClaimButton") || GameDriver::isClickable("ContinueButton"));
            },
            RESULTS_TIMEOUT);
        ASSERT_TRUE(up) << "the results screen did not come up";
    }
    // Waits for the revive offer to grow in, as a person would, and watches its video.
    void reviveByVideo() {
        ASSERT_TRUE(driver().runUntil([] { return GameDriver::isClickable("ReviveVideoButton"); }, 5));
        // The button counts as clickable while it is still growing in, so the fade is waited out
        // separately.
        driver().runFor(ReviveButton::FADE_SECONDS);
        click("ReviveVideoButton");
    }
    // Insists that the click was accepted and has taken effect before the test reads on. Tests
    // that expect a click to be refused or repeated call driver().clickButton() directly instead.
    void click(const std::string& button) {
        ASSERT_EQ(driver().clickButton(button), engine::ClickOutcome::Queued) << button;
        ASSERT_TRUE(driver().runUntilInputApplied());
    }
    // Runs until the next race is on.
    void reachNextRace() {
        // Call this only once the previous race has left GameStarted, as it has on the results
        // screen; otherwise the condition holds at once and nothing is waited for.
        ASSERT_TRUE(
            driver().runUntil([this] { return game().gameState == GameState::GameStarted; }, RESULTS_TIMEOUT))
            << "the next race did not start";
    }
    // Runs until the game scene was reloaded and the start screen is up.
    void reachStartScreen(engine::Ref<GameController> before) {
        // The old controller has to be gone and a new one in place. `before` must be taken before
        // the click that causes the reload, or it would refer to the new controller and the wait
        // would time out.
        ASSERT_TRUE(
            driver().runUntil([before] { return !before && GameController::instance; }, RESULTS_TIMEOUT))
            << "the game scene was not reloaded";
        driver().runFor(0.5f);
    }
    // cardReward() multiplies this count: 12 letters with a multiplier of 2 give 24, and with no
    // multiplier value_or(1) leaves 12.
    int userLetters() const { return UiController::instance->userEndCard()->letterCount; }
    // The card's reward: the letters times the multiplier of the cylinder the bonus stage reached.
    int cardReward() const { return userLetters() * game().endGameMultiplier().value_or(1); }
    // Not a plain getter: it recreates the controller, so later calls of record() see the reread
    // state too.
    int storedDiamonds() const {
        // What a fresh start reads from the preference store.
        PersistableStateController::Create();
        return record().diamonds;
    }

    // Comes from the player record and not from reachResults(), so it also counts an offer that
    // was accepted. promptsSeen is the test's own tally.
    int offersSeen() const { return record().oneTimeOffersShown; }
    int promptsSeen = 0;
};

TEST_F(ResultsTest, ANewPlayersFirstTournamentEndsInAReloadThatAnnouncesTheSecondLeague) {
    boot();
    startRace();
    int paid = 0;
    for (int round = 1; round <= 5; ++round) {
        playRace(false);
        reachResults();
        ASSERT_EQ(rounds().currentRoundNumber, round);
        const int before = record().diamonds;
        // Read before the click, because claiming leads away from this card.
        const int reward = UiController::instance->userPlayerPositionCard->score;
        EXPECT_EQ(reward, cardReward());
        const engine::Ref<GameController> flow(&game());
        click("ClaimButton");
        // Rounds 1 to 4 lead straight into the next race; the fifth ends the tournament and
        // reloads the scene, so a different wait is needed.
        if (round < 5) {
            reachNextRace();
            EXPECT_EQ(rounds().currentRoundNumber, round + 1);
        } else {
            reachStartScreen(flow);
        }
        EXPECT_EQ(record().diamonds, before + reward);
        paid += reward;
    }
    // The sum of the five cards has to be in the store, which shows that each payment was saved
    // and none was made twice.
    EXPECT_EQ(storedDiamonds(), paid);
    EXPECT_EQ(record().tournamentIndex, 1);
    EXPECT_EQ(promptsSeen, 1) << "the rating prompt comes once, after the fourth passed round";
    EXPECT_EQ(offersSeen(), 3) << "offers after rounds 1, 3 and 5 with the default schedule";
    // Fetched after the reload, since the box belongs to the new scene's start canvas.
    LeagueUnlockBox* box = UiController::instance->startCanvas->leagueUnlockBox.get();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->gameObject().activeInHierarchy());
    EXPECT_THAT(box->leagueTitle->text, ::testing::HasSubstr("Bronze"));
}

// The factor is three in spite of the button's name: a card reward of 20 shows "60" and pays 60. A
// new player starts with no diamonds, so the first value above 0 marks the payment.
TEST_F(ResultsTest, TheDoubleRewardByVideoPaysThreeTimesTheCardsRewardOnceAndSavesAtOnce) {
    boot();
    startRace();
    playRace(false);
    reachResults();
    const int reward = cardReward();
    ASSERT_GT(reward, 0);
    EXPECT_EQ(UiController::instance->diamondsReceivedModifiedText->text, std::to_string(3 * reward));
    click("DoubleRewardButton");
    // The claim button is out of use while the reward is multiplied and paid.
    EXPECT_FALSE(GameDriver::isClickable("ClaimButton"));
    // Both handlers are called past the disabled button while the reward is under way. They must
    // not add the plain reward or start a second transition, which the amount and round number
    // below would reveal.
    game().continueButton_pressed();
    game().continueButtonPressed(false, false);
    ASSERT_TRUE(driver().runUntil([] { return record().diamonds > 0; }, 10));
    EXPECT_TRUE(driver().runUntil([] { return record().diamonds > 0; }, 0.1f));
    EXPECT_EQ(record().diamonds, 3 * reward);
    // Read before the next race begins, so the save has to belong to the payment and not to the
    // transition.
    EXPECT_EQ(storedDiamonds(), 3 * reward) << "saved as the diamonds set off";
    reachNextRace();
    EXPECT_EQ(rounds().currentRoundNumber, 2);
    EXPECT_EQ(record().diamonds, 3 * reward);
}

// The first round is claimed plainly and the second by video. The booster count has to equal one
// grant after both, so a video that also gave boosters would show as two.
TEST_F(ResultsTest, TheClaimGivesTheSkipBoostersItsButtonShowsAndTheVideoRewardGivesNone) {
    boot();
    startRace();
    playRace(false);
    reachResults();
    EXPECT_EQ(UiController::instance->skipBoostersOnClaimButtonText->text,
              fmt::format("+{0}x", DOUBLE_REWARD_SKIP_BOOSTER_AMOUNT));
    click("ClaimButton");
    reachNextRace();
    EXPECT_EQ(record().skipBoostersAmount, DOUBLE_REWARD_SKIP_BOOSTER_AMOUNT);
    // Rereads the store, so the next check concerns what was saved and not what was in memory.
    PersistableStateController::Create();
    EXPECT_EQ(record().skipBoostersAmount, DOUBLE_REWARD_SKIP_BOOSTER_AMOUNT) << "saved";

    playRace(false);
    reachResults();
    click("DoubleRewardButton");
    reachNextRace();
    EXPECT_EQ(record().skipBoostersAmount, DOUBLE_REWARD_SKIP_BOOSTER_AMOUNT)
        << "the video's button promises diamonds only";
}

TEST_F(ResultsTest, ADoubleClickOnClaimMakesOneTransitionAndPaysOnce) {
    boot();
    startRace();
    playRace(false);
    reachResults();
    const int reward = cardReward();
    // Taken as a baseline, since only the advert shown by this transition is of interest.
    const int shows = ads().interstitialShows();
    // Three presses in quick succession: a click, the handler itself 0.05 s later, and another
    // click. The outcomes are not checked because a later click may be refused; what counts is
    // round 2 and not 3, one advert and one reward.
    driver().clickButton("ClaimButton");
    driver().runFor(0.05f);
    game().continueButton_pressed();
    driver().clickButton("ClaimButton");
    reachNextRace();
    EXPECT_EQ(rounds().currentRoundNumber, 2);
    EXPECT_EQ(ads().interstitialShows(), shows + 1);
    EXPECT_EQ(record().diamonds, reward);
}

TEST_F(ResultsTest, AReloadWhileTheDiamondsFlyKeepsThemOnceAndLosesNone) {
    boot();
    startRace();
    playRace(false);
    reachResults();
    const int reward = cardReward();
    click("ClaimButton");
    // Waits until the reward is booked, then goes 0.3 s further so that the reload falls into the
    // flight of the diamonds.
    ASSERT_TRUE(driver().runUntil([] { return record().diamonds > 0; }, 10));
    driver().runFor(0.3f);
    const engine::Ref<GameController> flow(&game());
    // The game goes away mid-flight, as when the window is closed: what a fresh start reads.
    game().restartLevel();
    reachStartScreen(flow);
    // Equality covers both failures: a lost reward would read 0, and one booked again on landing
    // would read twice the amount.
    EXPECT_EQ(storedDiamonds(), reward);
    EXPECT_EQ(record().diamonds, reward);
}

// In a round before the last, a revival stands in for qualifying: the game goes on to round 2 with
// the elimination cleared, but the lost race pays nothing.
TEST_F(ResultsTest, ARevivedEliminationInAnEarlierRoundGoesOnToTheNextRoundWithoutPay) {
    boot();
    startRace();
    playRace(true);
    reachResults();
    ASSERT_TRUE(game().isEliminated);
    EXPECT_TRUE(UiController::instance->eliminatedContainer->activeInHierarchy());
    reviveByVideo();
    reachNextRace();
    EXPECT_EQ(rounds().currentRoundNumber, 2);
    EXPECT_FALSE(game().isEliminated);
    EXPECT_EQ(record().diamonds, 0);
    EXPECT_FALSE(UiController::instance->gameOverCanvas->canvasGroup->gameObject().activeSelf());
}

TEST_F(ResultsTest, ARevivedEliminationInTheLastRoundReplaysItAndWinningItReloads) {
    boot();
    startRace();
    for (int round = 1; round <= 4; ++round) {
        playRace(false);
        reachResults();
        click("ClaimButton");
        reachNextRace();
    }
    ASSERT_TRUE(rounds().isLastRound());
    playRace(true);
    reachResults();
    ASSERT_TRUE(game().isEliminated);
    reviveByVideo();
    reachNextRace();
    // There is no sixth round to go on to, so the number stays at 5 and the race is run again.
    // restartRound must be cleared by then, or the replay would not count as an ordinary last
    // round.
    EXPECT_EQ(rounds().currentRoundNumber, 5) << "the last round again";
    EXPECT_FALSE(game().restartRound);
    playRace(false);
    reachResults();
    const engine::Ref<GameController> flow(&game());
    click("ClaimButton");
    reachStartScreen(flow);
    // Winning the replay finishes the tournament just as a first-time win would.
    EXPECT_EQ(record().tournamentIndex, 1);
}

TEST_F(ResultsTest, ARevivalAfterTheFlowMovedOnDoesNothing) {
    boot();
    startRace();
    playRace(true);
    reachResults();
    // Called directly, without a video, to place the revival at two exact moments: here while the
    // elimination stands, and once more during the next race, where it must be ignored.
    game().successfullyRevived();
    ASSERT_FALSE(game().isEliminated) << "a revive while the elimination is up counts";
    reachNextRace();
    game().successfullyRevived();
    EXPECT_EQ(rounds().currentRoundNumber, 2) << "a stray revive during the next race changes nothing";
    EXPECT_FALSE(game().restartRound);
    EXPECT_EQ(game().gameState, GameState::GameStarted);
}

struct ScheduleCase {
    // Both settings are strings because remote parameters are delivered as text; PrintTo() also
    // builds the test's name from them.
    std::string startBias;
    std::string interval;
    // After which of the first two passed rounds the offer comes.
    bool afterFirst;
    bool afterSecond;
};

// The case's name in the test list, and so in ctest: its two remote parameters.
void PrintTo(const ScheduleCase& schedule, std::ostream* out) {
    *out << "bias" << schedule.startBias << "_interval" << schedule.interval;
}

class OfferScheduleTest : public ResultsTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(OfferScheduleTest, TheOfferComesOnTheRemoteSchedule) {
    // The schedule has to be in the options before boot(), which hands the remote parameters to
    // the game.
    Options options;
    options.remoteParameters = {{"SkinFrequencyStartBias", GetParam().startBias},
                                {"RoundIntervalToShowSkin", GetParam().interval}};
    boot(options);
    startRace();
    for (bool expected : {GetParam().afterFirst, GetParam().afterSecond}) {
        // The difference over one round tells whether the offer came in it; reachResults()
        // declines it on the way, so the skin stays locked.
        const int seen = offersSeen();
        playRace(false);
        reachResults();
        EXPECT_EQ(offersSeen() - seen, expected ? 1 : 0) << "after round " << rounds().currentRoundNumber;
        click("ClaimButton");
        reachNextRace();
    }
    EXPECT_EQ(record().oneTimeOffersShown,
              (GetParam().afterFirst ? 1 : 0) + (GetParam().afterSecond ? 1 : 0));
}

// In the valid rows the first offer falls on the round named by the bias: 1 gives round 1, 2 gives
// round 2. The third row expects the same as the first, because the fallback also offers after
// round 1 and skips round 2.
INSTANTIATE_TEST_SUITE_P(RemoteSettings, OfferScheduleTest,
                         ::testing::Values(ScheduleCase{"1", "2", true, false},
                                           ScheduleCase{"2", "4", false, true},
                                           // Breaks interval > bias: the default schedule.
                                           ScheduleCase{"3", "2", true, false}));

TEST_F(ResultsTest, TakingTheOfferByVideoUnlocksTheSkinAndTheRacerWearsIt) {
    boot();
    startRace();
    playRace(false);
    // The offer is awaited here and not through reachResults(), which would decline it.
    ASSERT_TRUE(
        driver().runUntil([] { return GameDriver::isClickable("ClaimOfferButton"); }, RESULTS_TIMEOUT));
    // The name is read while the offer is still up; all later checks on the record and the events
    // are built from it.
    const std::string skin = *UiController::instance->oneTimeOfferCanvas->GetCharacterName();
    click("ClaimOfferButton");
    reachResults();
    EXPECT_THAT(record().unlockedCharacters, Contains(skin));
    EXPECT_EQ(record().currentCharacter, skin);
    EXPECT_TRUE(sent("offerClaimed:" + skin));
    EXPECT_TRUE(sent("Ad:impression:Skin_" + skin));
}

} // namespace
} // namespace lanes::testing
