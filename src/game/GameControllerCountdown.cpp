/*
 * Runs the seconds before a race and its start. startCountdown sets the state and launches
 * countdown, which shows the advancing places, readies the racers and then starts two routines
 * side by side: shuffleLetters flickers letters while countToGo counts down. They meet through
 * gameState: countToGo ends in startGame, whose change to GameStarted stops the flicker and lets
 * the real letter show. startGame uses the categories and racers that prepareGame has built, so
 * that has to come first.
 */
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "src/game/CountdownController.h"
#include "src/game/GameController.h"
#include "src/game/GameControllerShared.h"
#include "src/game/RoundController.h"
#include "src/presentation/ProgressBar.h"
#include "src/presentation/UiController.h"
#include "src/presentation/VibrationController.h"
#include "src/progression/OnBoardingController.h"
#include "src/progression/RecordValues.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/services/NorvikUtils.h"
#include "src/words/CategoryController.h"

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

constexpr float ADVANCING_PLACES_SECONDS = 3.0f;
constexpr float LETTER_FLICKER_SECONDS = 0.05f;
constexpr float COUNT_STEP_SECONDS = 1.0f;
constexpr float START_LETTER_HOLD_SECONDS = 1.0f;

} // namespace

// ---------------------------------------------------------------------------------------------
// Countdown and start.

void GameController::startCountdown() {
    // The state must not be GameStarted when shuffleLetters begins, or its loop would end before
    // the first flickering letter.
    gameState = GameState::CountdownStarted;
    startCoroutine(countdown());
}

engine::Routine GameController::countdown() {
    CountdownController::instance->showCountdownCanvas();
    UiController::instance->showAdvancingPlaces(
        passRoundText(RoundController::instance->currentRound().playersAdvancing()));
    co_await engine::waitForSeconds(ADVANCING_PLACES_SECONDS);
    // The screens are asked afresh after every wait: none is held across one.
    UiController::instance->hideAdvancingPlaces();
    for (const auto& racer : characters) {
        if (racer) {
            racer->getReadyToRun();
        }
    }
    startCoroutine(shuffleLetters());
    startCoroutine(countToGo());
}

engine::Routine GameController::shuffleLetters() {
    while (gameState != GameState::GameStarted) {
        // With the flag false and a throwaway string, the flicker leaves the letter rotation in
        // the player record untouched.
        std::string noRotation;
        CountdownController::instance->setLetter(CategoryController::getRandomLetter(false, noRotation));
        co_await engine::waitForSeconds(LETTER_FLICKER_SECONDS);
    }
    CountdownController::instance->setLetter(startLetter);
    co_await engine::waitForSeconds(START_LETTER_HOLD_SECONDS);
    UiController::instance->showCanvas(CountdownController::instance->countdownCanvasGroup, false, true);
}

engine::Routine GameController::countToGo() {
    for (int count = 3; count >= 0; --count) {
        CountdownController::instance->showCountdown(count);
        // 3, 2 and 1 stay for a second each and 0 asks for no wait, so the race starts about three
        // seconds after the first number appears.
        co_await engine::waitForSeconds(count > 0 ? COUNT_STEP_SECONDS : 0.0f);
    }
    UiController::instance->hideRoundNumber();
    startGame();
}

void GameController::startGame() {
    const int round = currentRoundNumber();
    OnBoardingController* onBoarding = OnBoardingController::instance.get();
    if (onBoarding && onBoarding->shouldUseOnBoarding()) {
        logEvent(fmt::format("onboardingLevelStarted:{0:05}:{1}", onBoarding->levelIndex, startLetter));
    }
    if (round >= 2) {
        logEndFlow("5_NewRoundStart");
    }
    events.raceStarted.emit({round, currentLeagueIndex});
    // Cleared so that a success from the round before does not carry over; recordAdvance sets it
    // again.
    NorvikUtils::roundSuccess = false;

    // This ends the loop in shuffleLetters, which then shows startLetter and hides the countdown
    // canvas a second later.
    gameState = GameState::GameStarted;
    LevelBuilder::instance->showAllWallText();
    UiController::instance->showRaceDisplay(static_cast<int>(categories.size()));
    for (const auto& racer : characters) {
        if (racer) {
            racer->startMoving();
        }
    }
    if (VibrationController::instance) {
        VibrationController::instance->playVibration(HapticKind::LightImpact);
    }
    RecordValues::increment(record().roundsStarted);
    saveRecord();
}

void GameController::addTypedWord(std::string word) {
    // The length is taken before the move, which leaves the word unspecified. The boost is one
    // less than the length: five characters give 4, a single one gives 0.
    const int length = static_cast<int>(engine::Utf8::length(word));
    wordsTyped.push_back(std::move(word));
    if (playerCharacter) {
        playerCharacter->addSpeedBoost(length - 1);
    }
}

// gameOver compares this value with the number of advancing places, so it has to be set before the
// result is recorded.
void GameController::setEndPosition(int position) {
    endPosition = position;
}

} // namespace lanes
