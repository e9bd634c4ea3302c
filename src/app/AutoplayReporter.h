#pragma once

#include "src/app/Bot.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lanes {

class AnalyticsBackend;

// The live text view of an autoplayed game: one line per thing a spectator cares about, written
// as it happens. It watches the game scene after every frame (round banners, the race's letter and
// categories, racers leaving walls and crossing the finish line), reads the race's analytics events
// as the back ends receive them, and hears the bot's answers and skips.
class AutoplayReporter {
public:
    // Writes to `out`.
    explicit AutoplayReporter(std::ostream& out);

    // The back end to install (AnalyticsBackends::add) so that the view hears the race's events;
    // it keeps only what the view has not read yet.
    std::shared_ptr<AnalyticsBackend> analyticsFeed() const;

    // Looks at the game after a frame and reports what changed.
    void observe();
    // The bot's answer at a wall and what the game made of it.
    void answerGiven(const BotAnswer& answer);
    // The bot got past a wall without an answer.
    void skipTaken(int wallNumber, SkipKind kind);
    // The bot found nothing to do for long.
    void stalled(const std::string& waitedFor);
    // The closing lines: every racer's place and how the player's race ended.
    void printSummary(double realSeconds);

    // True once every racer of the current race has crossed the finish line.
    bool everyoneFinished() const;

    // `text` with rich-text tags such as <color=#FFD700> removed.
    static std::string plainText(const std::string& text);
    // The line of a finished bonus stage: "Bonus stage: 14 letter blocks, landed on x4".
    static std::string bonusStageText(int letterBlocks, std::optional<int> multiplier);

private:
    struct RacerView {
        std::string name;
        int lastWallNumber = 0;
        bool atWall = false;
        bool waitingForPlayer = false;
        int finalPosition = 0;
    };

    void observeRound();
    void observeState();
    void observeRacers();
    void observeAnalytics();
    // Listens to the bonus stage of a newly built game scene.
    void observeBonusStage();
    void raceStarted();
    void flushPending();
    void line(const std::string& who, const std::string& what);
    std::string clock() const;

    std::ostream& out;
    class Feed;
    std::shared_ptr<Feed> feed;
    int roundNumber = 0;
    int stateSeen = -1;
    double raceStartTime = 0;
    bool raceRunning = false;
    // Racers of the current race by lane.
    std::map<int, RacerView> racers;
    // The player's wall opened by an answer: told after the bot's answer, which the game hears
    // first. Frames left before it is told anyway.
    std::string pendingPlayerLine;
    // The stage controller whose signals the view listens to (a scene reload makes a new one).
    const void* stageHeard = nullptr;
    int pendingFramesLeft = 0;
};

} // namespace lanes
