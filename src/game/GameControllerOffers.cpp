/*
 * Handles what interrupts or bypasses a race, and decides when the one-time skin offer appears.
 * Quitting and skipping both look at the wall the player stands at: quitting destroys it if there
 * is one, freezes time and reloads the scene after the advert, while skipping reports it and
 * completes it through the racer. Pausing and resuming reach only racers that have an AI. The
 * offer methods build their schedule from the remote values on each call and apply it to the
 * record's completed rounds.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "src/game/GameController.h"
#include "src/game/GameControllerShared.h"
#include "src/input/InputController.h"
#include "src/presentation/OneTimeOfferCanvas.h"
#include "src/presentation/UiController.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/OneTimeOfferSchedule.h"
#include "src/race/AI.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"
#include "src/services/NorvikAdManager.h"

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

// ---------------------------------------------------------------------------------------------
// Leaving, skipping and pausing.

void GameController::restartLevel() {
    engine::SceneManager::loadScene(GAME_SCENE_INDEX);
}

bool GameController::playerStandsAtWall() const {
    return playerCharacter && playerCharacter->currentWall;
}

void GameController::quitRound() {
    const bool atWall = playerStandsAtWall();
    // Sent before destroyWall, while the wall it points to is still standing; away from a wall the
    // pointer is null.
    events.roundQuit.emit({currentRoundNumber(), atWall ? playerCharacter->currentWall.get() : nullptr});
    if (atWall) {
        playerCharacter->currentWall->destroyWall();
    }
    // The race stands still until the advert has gone.
    engine::Time::setTimeScale(0);
    NorvikAdManager::Instance().ShowInterstitial(
        [](NorvikIntersitialStatus status) {
            // Other statuses leave the race frozen. The time scale goes back to 1 before the
            // reload so that the new scene does not start at a standstill. The callback captures
            // nothing, so it does not depend on this controller still existing.
            if (status == NorvikIntersitialStatus::FAIL || status == NorvikIntersitialStatus::CLOSE) {
                engine::Time::setTimeScale(1);
                engine::SceneManager::loadScene(GAME_SCENE_INDEX);
            }
        },
        "GliderIV");
}

void GameController::successfullySkippedGate() {
    if (!playerStandsAtWall()) {
        return;
    }
    // The reference is used for both log lines and the event, so wallCompleted comes only after
    // them.
    const PlatformWall& wall = *playerCharacter->currentWall;
    logEvent(fmt::format("wallSkipped:{0:02}:{1:02}", currentRoundNumber(), wall.wallNumber));
    events.wallSkipped.emit(wall.wallNumber);
    logEvent(fmt::format("categorySkipped:{0}:{1}", wall.category.Tag, wall.startLetter));
    playerCharacter->wallCompleted();
    if (InputController::instance) {
        InputController::instance->hideInput();
    }
}

void GameController::pauseAiCharacters() {
    for (const auto& racer : characters) {
        // The player's racer is given no AI by createRacers, so this check is what leaves the
        // player running.
        if (racer && racer->ai) {
            racer->ai->pause();
        }
    }
}

void GameController::resumeAiCharacters() {
    for (const auto& racer : characters) {
        if (racer && racer->ai) {
            racer->ai->resume();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The one-time skin offer's schedule.

void GameController::showOneTimeOfferIfPossible(bool ignoreFrequencyCheck) {
    const int completed = record().roundsCompleted;
    // Ignoring the frequency bypasses only the schedule; a skin to offer and a canvas to show it
    // on are still required.
    if (!ignoreFrequencyCheck && !oneTimeOfferSchedule().isDue(completed)) {
        return;
    }
    const CharacterStub* skin = characterDatabase ? characterDatabase->getOneTimeOfferToShow() : nullptr;
    UiController* ui = UiController::instance.get();
    if (skin == nullptr || ui == nullptr || !ui->oneTimeOfferCanvas) {
        return;
    }
    ui->showCanvas(ui->oneTimeOfferCanvas->canvasGroup, true, true);
    ui->oneTimeOfferCanvas->loadOneTimeOffer(*skin);
}

OneTimeOfferSchedule GameController::oneTimeOfferSchedule() const {
    return OneTimeOfferSchedule::fromRemote(oneTimeOfferFrequencyStartBias(),
                                            roundIntervalToShowOneTimeOffer());
}

float GameController::getOneTimeOfferProgress() const {
    return oneTimeOfferSchedule().progress(record().roundsCompleted);
}

float GameController::getPreviousOneTimeOfferProgress() const {
    // After an advance the finished round is already counted, so one less gives the progress
    // before it. With no completed rounds the schedule is asked about -1.
    return oneTimeOfferSchedule().progress(record().roundsCompleted - 1);
}

} // namespace lanes
