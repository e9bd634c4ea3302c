/*
 * Turns the end of a race into a recorded result, the results screen and the way onward. An
 * advancing player goes through the bonus stage first; gameOver then judges the position, updates
 * the record and starts endRoutine, which shows the offer, the review prompt and the results in
 * turn. From there either the continue button or a revive leads to continueButtonPressed, which
 * reloads after an elimination or pays out and picks the next round. The flags resultsScreenShown,
 * continuePressed and movedOn let each results screen be left only once.
 */
#include "engine/ui/CanvasGroup.h"
#include "src/game/GameController.h"
#include "src/game/GameControllerShared.h"
#include "src/game/RoundController.h"
#include "src/presentation/GameOverCanvas.h"
#include "src/presentation/OneTimeOfferCanvas.h"
#include "src/presentation/PlayerPositionCard.h"
#include "src/presentation/ReviveButton.h"
#include "src/presentation/UiController.h"
#include "src/progression/OnBoardingController.h"
#include "src/progression/PersistableStateController.h"
#include "src/progression/RecordValues.h"
#include "src/race/CameraController.h"
#include "src/race/Character.h"
#include "src/services/NorvikAdManager.h"
#include "src/services/NorvikUtils.h"
#include "src/services/ReviewView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <numeric>

namespace lanes {

using game_controller::currentRoundNumber;
using game_controller::levelText;
using game_controller::logEvent;
using game_controller::record;
using game_controller::saveRecord;

namespace {

constexpr float END_SCREEN_DELAY_SECONDS = 0.5f;
constexpr int ROUNDS_BEFORE_REVIEW = 4;

} // namespace

// ---------------------------------------------------------------------------------------------
// The result.

void GameController::startEndGame() {
    // The state is set before the stage starts because endGameFinished ignores reports in any
    // other state.
    gameState = GameState::EndGame;
    // Cleared so that a cylinder from an earlier race cannot show its multiplier on these results.
    endGameOutcome = EndGameOutcome{};
    EndGameController* stage = EndGameController::instance.get();
    if (stage == nullptr || !playerCharacter) {
        // A scene without the stage records the advancing result at once, as the stage's end would.
        gameOver();
        return;
    }
    stage->startEndGame(*playerCharacter, wordsTyped);
}

void GameController::endGameFinished(const EndGameOutcome& outcome) {
    // The first report moves the state on to GameOver, so a second one stops here and the round is
    // not counted twice.
    if (gameState != GameState::EndGame) {
        return;
    }
    endGameOutcome = outcome;
    gameOver();
}

void GameController::gameOver() {
    gameState = GameState::GameOver;
    resultsScreenShown = false;
    continuePressed = false;
    movedOn = false;
    // Kept so that successfullyRevived can recognise a video that ends after another round has
    // begun.
    resultsRound = currentRoundNumber();
    if (CameraController::instance) {
        CameraController::instance->lookAtCharacterFront();
    }
    const RoundController& rounds = *RoundController::instance;
    const int finalPosition = playerCharacter ? playerCharacter->finalPosition : endPosition;
    const int position =
        tournamentPositionFor(rounds.currentRound(), rounds.nextRound(), rounds.isLastRound(), finalPosition);
    // The finishing position decides, not the tournament place computed above. With three
    // advancing places, 3 goes through and 4 is out.
    if (endPosition > rounds.currentRound().playersAdvancing()) {
        recordElimination(position);
    } else {
        recordAdvance();
    }
    // Lower is better and a tie changes nothing: a 2 replaces a best of 3, while another 3 does
    // not cause a save.
    if (isOnHighestUnlockedLeague() && position < record().bestPosition) {
        record().bestPosition = position;
        saveRecord();
    }
    // The card appears with the results screen; the cylinder's multiplier must be on it by then.
    UiController& ui = *UiController::instance;
    if (ui.userPlayerPositionCard) {
        ui.userPlayerPositionCard->reachedMultiplier = isEliminated ? std::nullopt : endGameMultiplier();
    }
    startCoroutine(endRoutine(isEliminated));
}

void GameController::recordElimination(int position) {
    logEvent(fmt::format("roundFailed:{0:05}", currentRoundNumber()));
    events.roundResult.emit({currentRoundNumber(), position, false, currentLeagueIndex});
    NorvikUtils::roundSuccess = false;

    UiController::instance->showRoundResult(UiController::RoundOutcome::Eliminated, position);
    isEliminated = true;
}

void GameController::recordAdvance() {
    const int round = currentRoundNumber();
    OnBoardingController* onBoarding = OnBoardingController::instance.get();
    if (onBoarding && onBoarding->shouldUseOnBoarding()) {
        logEvent(fmt::format("onboardingLevelCompleted:{0:05}:{1}", onBoarding->levelIndex, startLetter));
    }
    logEvent(fmt::format("roundCompleted:{0:05}", round));
    events.roundResult.emit({round, endPosition, true, currentLeagueIndex});
    NorvikUtils::roundSuccess = true;
    // Raised before endRoutine runs, so the offer's schedule and the review threshold already
    // include this round.
    RecordValues::increment(record().roundsCompleted);
    saveRecord();

    if (RoundController::instance->isLastRound()) {
        UiController::instance->showRoundResult(UiController::RoundOutcome::TournamentWon, endPosition);
    } else {
        UiController::instance->showRoundResult(UiController::RoundOutcome::Advanced, endPosition);
        RoundController::instance->getPlayersForUpcomingRound(3, 1.2f);
    }
}

engine::Routine GameController::endRoutine(bool eliminated) {
    UiController::instance->hideRaceDisplay();
    if (!eliminated) {
        co_await engine::waitForSeconds(END_SCREEN_DELAY_SECONDS);
        showOneTimeOfferIfPossible(false);
        const engine::Ref<OneTimeOfferCanvas> offer = UiController::instance->oneTimeOfferCanvas;
        // Holds the results back until the player has closed the offer; without an offer canvas
        // the loop is skipped.
        while (offer && offer->isActiveAndEnabled()) {
            co_await engine::nextFrame();
        }
        logEndFlow("2_EndScreenShown");
    }
    // FirstShowReview comes last so that it is asked only after an advance with at least four
    // completed rounds; with three it is not called.
    if (record().roundsCompleted >= ROUNDS_BEFORE_REVIEW && !eliminated && NorvikUtils::FirstShowReview()) {
        // Reset before the view opens, since its callback may set the flag at any time afterwards.
        closeReviewView = false;
        engine::Ref<GameController> self(this);
        ReviewView::Show([self] {
            if (self) {
                self->closeReviewView = true;
            }
        });
        while (!closeReviewView) {
            co_await engine::nextFrame();
        }
    }
    if (UiController::instance->gameOverCanvas) {
        UiController::instance->gameOverCanvas->showCanvas(isEliminated);
    }
    // Set last, so continueButton_pressed ignores presses made while the offer or the review view
    // is still up.
    resultsScreenShown = true;
}

void GameController::continueButton_pressed() {
    // A double click, or a press while the reward is paid or doubled, makes no second transition.
    UiController* ui = UiController::instance.get();
    if (gameState != GameState::GameOver || !resultsScreenShown || continuePressed || movedOn ||
        (ui && ui->payoutStarted())) {
        return;
    }
    // Set before the advert is requested, so further presses are ignored while it shows; it also
    // rules out a revive from here on.
    continuePressed = true;
    events.continuePressed.emit(NorvikUtils::roundSuccess);
    engine::Ref<GameController> self(this);
    NorvikAdManager::Instance().ShowInterstitial(
        [self](NorvikIntersitialStatus status) {
            // Only a failed or closed advert moves the flow on, and only while this controller
            // still exists.
            if (self &&
                (status == NorvikIntersitialStatus::FAIL || status == NorvikIntersitialStatus::CLOSE)) {
                self->continueButtonPressed(false, false);
            }
        },
        "GliderIV");
}

void GameController::continueButtonPressed(bool skipGiveDiamonds, bool doubleReward) {
    // While the video's reward is being multiplied only its own continuation goes on.
    const UiController* screens = UiController::instance.get();
    // A plain continue returns here without setting movedOn, which leaves the way open for the
    // call that carries the doubled reward.
    const bool doubling = screens && screens->payoutStarted() && !doubleReward;
    if (movedOn || doubling) {
        return;
    }
    movedOn = true;
    // An eliminated player gets neither diamonds nor boosters, whatever the arguments say.
    if (isEliminated) {
        restartLevel();
        return;
    }
    if (skipGiveDiamonds) {
        continueButtonPressedEnd();
        return;
    }
    logEndFlow("3_ClaimClicked");
    engine::Ref<GameController> self(this);
    // Runs when the payout is done, possibly after the scene has gone, hence the check on the
    // reference.
    auto continuation = [self] {
        if (self) {
            self->continueButtonPressedEnd();
        }
    };
    if (!doubleReward) {
        // The claim button promises skip boosters with its diamonds ("+2x").
        if (PersistableStateController* store = PersistableStateController::Instance()) {
            RecordValues::add(store->PersistableState().skipBoostersAmount,
                              DOUBLE_REWARD_SKIP_BOOSTER_AMOUNT);
            store->Save();
        }
    }
    UiController& ui = *UiController::instance;
    if (RoundController::instance->isLastRound()) {
        ui.claimDiamondsFromWinScreen(continuation, doubleReward);
    } else {
        ui.claimDiamondsFromUserCard(continuation);
    }
}

void GameController::continueButtonPressedEnd() {
    RoundController& rounds = *RoundController::instance;
    // Before the last round a revived player simply enters the next one, so restartRound matters
    // only in the last round, where it is used once and cleared.
    if (!rounds.isLastRound()) {
        rounds.startNextRound();
    } else if (restartRound) {
        restartRound = false;
        rounds.restartSameRound();
    } else {
        restartLevel();
    }
}

void GameController::successfullyRevived() {
    // A video that ends after the flow moved on (or outside an elimination's results) revives nothing.
    if (gameState != GameState::GameOver || !isEliminated || movedOn || continuePressed ||
        resultsRound != currentRoundNumber()) {
        return;
    }
    // Cleared before continueButtonPressed is called, which would otherwise treat the player as
    // eliminated and reload the scene.
    isEliminated = false;
    if (RoundController::instance->isLastRound()) {
        restartRound = true;
    }
    if (UiController::instance->reviveButton) {
        UiController::instance->reviveButton->fadeOut();
    }
    // Skipping the payout takes the player straight to the next or repeated round, with no reward
    // for the round that was lost.
    continueButtonPressed(true, false);
}

} // namespace lanes
