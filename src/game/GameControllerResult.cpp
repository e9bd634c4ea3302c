#include "engine/ui/CanvasGroup.h"
#include "src/game/GameController.h"
#include "src/game/GameControllerShared.h"
#include "src/game/RoundController.h"
#include "src/presentation/UiController.h"
#include "src/progression/OnBoardingController.h"
#include "src/progression/RecordValues.h"
#include "src/race/CameraController.h"
#include "src/race/Character.h"
#include "src/services/EventLogger.h"
#include "src/services/NorvikAnalyticsManager.h"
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
// The round whose win counts as a tournament pass for the league analytics.
constexpr int TOURNAMENT_PASS_ROUND = 10;

} // namespace

// ---------------------------------------------------------------------------------------------
// The result.

void GameController::startEndGame() {
    gameState = GameState::EndGame;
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
    if (gameState != GameState::EndGame) {
        return;
    }
    endGameOutcome = outcome;
    gameOver();
}

void GameController::gameOver() {
    gameState = GameState::GameOver;
    if (CameraController::instance) {
        CameraController::instance->lookAtCharacterFront();
    }
    const RoundController& rounds = *RoundController::instance;
    const int finalPosition = playerCharacter ? playerCharacter->finalPosition : endPosition;
    const int position =
        tournamentPositionFor(rounds.currentRound(), rounds.nextRound(), rounds.isLastRound(), finalPosition);
    if (endPosition > rounds.currentRound().playersAdvancing()) {
        recordElimination(position);
    } else {
        recordAdvance();
    }
    if (isOnHighestUnlockedLeague() && position < record().bestPosition) {
        record().bestPosition = position;
        saveRecord();
    }
    startCoroutine(endRoutine(isEliminated));
}

void GameController::recordElimination(int position) {
    auto& analytics = NorvikAnalyticsManager::Instance();
    const std::string level = levelText();
    logEvent(fmt::format("roundFailed:{0:05}", currentRoundNumber()));
    events.roundResult.emit({currentRoundNumber(), position, false});
    analytics.DesignEvent("Stage", "Failed", level);
    analytics.AppOperation("PlayGame", "", "Fail", "", level);
    EventLogger::LogLevelFailed(record().roundsCompleted);
    NorvikUtils::roundSuccess = false;

    UiController::instance->showRoundResult(UiController::RoundOutcome::Eliminated, position);
    isEliminated = true;
}

void GameController::recordAdvance() {
    auto& analytics = NorvikAnalyticsManager::Instance();
    const int round = currentRoundNumber();
    OnBoardingController* onBoarding = OnBoardingController::instance.get();
    if (onBoarding && onBoarding->shouldUseOnBoarding()) {
        logEvent(fmt::format("onboardingLevelCompleted:{0:05}:{1}", onBoarding->levelIndex, startLetter));
    }
    logEvent(fmt::format("roundCompleted:{0:05}", round));
    events.roundResult.emit({round, endPosition, true});
    const std::string level = levelText();
    analytics.DesignEvent("Stage", "Pass", level);
    analytics.AppOperation("PlayGame", "", "Success", "", level);
    if (round == TOURNAMENT_PASS_ROUND) {
        analytics.DesignEvent("Stage", "Pass", fmt::format("Tour_{0}", currentLeagueIndex));
    }
    EventLogger::LogLevelCompleted(record().roundsCompleted);
    NorvikUtils::roundSuccess = true;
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
        logEndFlow("2_EndScreenShown");
    }
    if (record().roundsCompleted >= ROUNDS_BEFORE_REVIEW && !eliminated && NorvikUtils::FirstShowReview()) {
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
    // The results screen of a later stage of the game takes over from here.
}

} // namespace lanes
