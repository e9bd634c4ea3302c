/*
 * Turns race events into analytics texts. connect hooks one listener to each of four signals on
 * the race, and each listener builds its text from the event's own arguments, the round number or
 * the saved record. The listeners capture nothing, so they depend on no RaceAnalytics object
 * staying alive.
 */
#include "src/game/RaceAnalytics.h"

#include "src/progression/PersistableStateController.h"
#include "src/race/AnswerCheck.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"
#include "src/race/RaceContext.h"
#include "src/race/RejectionReason.h"
#include "src/services/EventLogger.h"

#include <fmt/format.h>

namespace lanes {

void RaceAnalytics::connect(RaceContext& race) {
    race.wallReached.connect([](Character& racer, PlatformWall& wall) {
        // Other racers reach walls too, but only the player's arrivals are logged.
        if (racer.isUser) {
            EventLogger::logCustomEvent(
                fmt::format("categoryShown:{0}:{1}", wall.category.Tag, wall.startLetter));
        }
    });
    race.wallOpened.connect([](Character& racer, int wallNumber) {
        if (!racer.isUser) {
            return;
        }
        // Two-digit padding keeps the texts uniform: wall 7 of round 3 gives
        // "wallCompleted:03:07".
        EventLogger::logCustomEvent(
            fmt::format("wallCompleted:{0:02}:{1:02}", RaceContext::roundNumber(), wallNumber));
        // Counted before this wall joins the record's total.
        if (PersistableStateController* records = PersistableStateController::Instance()) {
            EventLogger::logCustomEvent(
                fmt::format("totalWallsCompleted:{0:05}", records->PersistableState().wallsCompleted));
        }
    });
    race.answerChecked.connect([](Character&, PlatformWall& wall, const AnswerOutcome& outcome) {
        // An empty answer is not counted as a rejection, and an accepted one is reported by the
        // wallAnswered listener below.
        if (outcome.reason == AnswerReason::Accepted || outcome.reason == AnswerReason::Empty) {
            return;
        }
        EventLogger::logCustomEvent(fmt::format("answerRejected:{0}:{1}:{2}",
                                                RejectionReason::tag(outcome.reason), wall.category.Tag,
                                                wall.startLetter));
    });
    race.wallAnswered.connect([](PlatformWall& wall) {
        EventLogger::logCustomEvent(
            fmt::format("categoryCompleted:{0}:{1}", wall.category.Tag, wall.startLetter));
    });
}

} // namespace lanes
