/*
 * Turns the game flow's events into calls to the analytics backends. The connect method subscribes
 * one handler to each event; the handlers keep no state of their own. They take round, league and
 * wall from the event, but read the level text and completed-round count from shared helpers when
 * they run. An event emitted before the record is updated therefore reports different numbers from
 * one emitted after it.
 */
#include "src/game/GameAnalytics.h"

#include "src/game/GameControllerShared.h"
#include "src/game/GameEvents.h"
#include "src/race/PlatformWall.h"
#include "src/services/AdjustEvents.h"
#include "src/services/EventLogger.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/ServicesConfig.h"

#include <fmt/format.h>

namespace lanes {

using game_controller::levelText;
using game_controller::logEvent;
using game_controller::record;

namespace {

// The round whose win counts as a tournament pass for the league analytics.
constexpr int TOURNAMENT_PASS_ROUND = 10;

// The round number is zero-padded to five digits, so round 3 is logged as "roundStarted:00003".
void logRaceStarted(const RaceStart& start) {
    auto& analytics = NorvikAnalyticsManager::Instance();
    logEvent(fmt::format("roundStarted:{0:05}", start.roundNumber));
    analytics.DesignEvent("Stage", "Start", levelText());
    // Round 1 also marks the start of the league's tour: league index 2 sends "Tour_2".
    // logRoundResult sends the same text as a pass when the tournament round is won.
    if (start.roundNumber == 1) {
        analytics.DesignEvent("Stage", "Start", fmt::format("Tour_{0}", start.leagueIndex));
    }
    EventLogger::LogLevelStarted(record().roundsCompleted);
    analytics.DesignEvent("Interstitial", "impression", "BackHome");
}

void logRoundQuit(const RoundQuit& quit) {
    auto& analytics = NorvikAnalyticsManager::Instance();
    analytics.DesignEvent("Stage", "Quit", levelText());
    logEvent(fmt::format("levelQuit:{0:05}", record().roundsCompleted));
    logEvent(fmt::format("roundQuit:{0:05}", quit.roundNumber));
    // A quit may carry no wall, in which case both wall logs are skipped. Padding sets a minimum
    // width of two, so round 3 at wall 7 gives "wallQuit:03:07", while round 120 keeps its three
    // digits.
    if (quit.wall) {
        logEvent(fmt::format("categoryQuit:{0}:{1}", quit.wall->category.Tag, quit.wall->startLetter));
        logEvent(fmt::format("wallQuit:{0:02}:{1:02}", quit.roundNumber, quit.wall->wallNumber));
    }
    analytics.DesignEvent("Ad", "click", "BackHome");
    analytics.AdEvent("BackHomeButton", "", "BackHomeInterstitial", "Interstitial");
}

void logRoundResult(const RoundResult& result) {
    auto& analytics = NorvikAnalyticsManager::Instance();
    const std::string level = levelText();
    // A failed round returns here, so it can reach neither the tournament pass nor the
    // completed-level log below.
    if (!result.advanced) {
        analytics.DesignEvent("Stage", "Failed", level);
        analytics.AppOperation("PlayGame", "", "Fail", "", level);
        EventLogger::LogLevelFailed(record().roundsCompleted);
        return;
    }
    analytics.DesignEvent("Stage", "Pass", level);
    analytics.AppOperation("PlayGame", "", "Success", "", level);
    // Tests for equality, so winning round 11 sends no second tournament pass.
    if (result.roundNumber == TOURNAMENT_PASS_ROUND) {
        analytics.DesignEvent("Stage", "Pass", fmt::format("Tour_{0}", result.leagueIndex));
    }
    EventLogger::LogLevelCompleted(record().roundsCompleted);
}

void logContinuePressed(bool roundWon) {
    auto& analytics = NorvikAnalyticsManager::Instance();
    if (roundWon) {
        analytics.DesignEvent("Ad", "click", "GetDiamond");
        analytics.AdEvent("GetDiamondButton", "", "GetDiamondInterstitial", "Interstitial");
    } else {
        analytics.DesignEvent("Ad", "click", "Continue");
        analytics.AdEvent("ContinueButton", "", "ContinueInterstitial", "Interstitial");
    }
}

} // namespace

void GameAnalytics::connect(GameEvents& events) {
    events.startScreenShown.connect([] {
        auto& analytics = NorvikAnalyticsManager::Instance();
        analytics.AppFunShow("MainPage", levelText());
        // The token is looked up when the start screen is shown, not when the handler is
        // connected, so it follows the configuration current at that moment.
        analytics.AdjustLogEventToken(ServicesConfig::current().adjustEventToken(AdjustEvents::FIRST_START),
                                      true);
    });
    events.startPressed.connect([] {
        auto& analytics = NorvikAnalyticsManager::Instance();
        analytics.DesignEvent("Basic", "click", "start");
        analytics.AppFunClick("Start", "MainPage");
        analytics.AppOperation("PlayGame", "MainPage", "enter", "", levelText());
    });
    events.raceStarted.connect(logRaceStarted);
    events.roundQuit.connect(logRoundQuit);
    events.roundResult.connect(logRoundResult);
    events.continuePressed.connect(logContinuePressed);
}

} // namespace lanes
