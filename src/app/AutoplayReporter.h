#pragma once

#include "engine/core/Ref.h"
#include "src/app/Bot.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lanes {

class GameController;
class RaceContext;

// The live text view of an autoplayed game: one line per thing a spectator cares about, written
// as it happens. It watches the game scene after every frame (round banners, the race's letter and
// categories, racers leaving walls and crossing the finish line), listens to the race's and the game
// flow's events (the player reaching, skipping and opening walls, the round's result), which it
// tells after the frame in the order they came, and hears the bot's answers and skips.
class AutoplayReporter {
public:
    // Writes to `out`.
    explicit AutoplayReporter(std::ostream& stream);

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
    void listenToScene();
    void observeEvents();
    // Listens to the bonus stage of a newly built game scene.
    void observeBonusStage();
    void raceStarted();
    void flushPending();
    void line(const std::string& who, const std::string& what);
    std::string clock() const;

    std::ostream& out;
    // The scene objects whose events the view listens to (a new scene brings new ones).
    engine::Ref<RaceContext> racesHeard;
    engine::Ref<GameController> gameHeard;
    // What the events of the last frame have to tell, in the order they came.
    std::vector<std::function<void()>> heard;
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
