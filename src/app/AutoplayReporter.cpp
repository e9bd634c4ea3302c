/*
 * Turns what happens in a running game into timed text lines on one stream. After a frame,
 * `observe` compares the game's singletons with the values kept from earlier passes and writes a
 * line for the changes it looks for. Race and game flow events are queued as closures when they
 * fire and told in the next pass, while the bot's answers and skips are written at once. An opened
 * wall is held back in a pending line so that it can follow the answer that opened it; a round
 * result or the end of a bonus stage flushes it first.
 */
#include "src/app/AutoplayReporter.h"

#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "src/endgame/EndGameController.h"
#include "src/game/GameController.h"
#include "src/game/RoundController.h"
#include "src/race/AISticky.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"
#include "src/race/RaceContext.h"

#include <algorithm>
#include <fmt/format.h>
#include <regex>
#include <utility>
#include <vector>

namespace lanes {
namespace {

constexpr const char* PLAYER = "You";
// The bot hears the verdict of an answer two frames after the game opened the wall.
constexpr int ANSWER_VERDICT_FRAMES = 3;

GameController* game() {
    return GameController::instance.get();
}

std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return text;
}

// The user's racer goes by a fixed name whatever its label says; another racer without a label
// shows as a question mark.
std::string racerName(const Character& character) {
    if (character.isUser) {
        return PLAYER;
    }
    return character.nameText ? character.nameText->text : std::string("?");
}

const char* verdictText(AnswerVerdict verdict) {
    switch (verdict) {
    case AnswerVerdict::Accepted:
        return "accepted";
    case AnswerVerdict::Corrected:
        return "corrected to";
    case AnswerVerdict::Rejected:
        return "rejected";
    }
    return "";
}

} // namespace

AutoplayReporter::AutoplayReporter(std::ostream& stream) : out(stream) {}

// The order matters. The countdown comes first, so a line that `observeEvents` makes pending in
// this pass is not shortened at once: set to 3, the count reads 2, 1 and 0 in the next three
// passes and the line is told in the third. Round and state come before the racers, because a race
// start refills the table that `observeRacers` walks.
void AutoplayReporter::observe() {
    if (pendingFramesLeft > 0 && --pendingFramesLeft == 0) {
        flushPending();
    }
    listenToScene();
    observeRound();
    observeState();
    observeRacers();
    observeEvents();
    observeBonusStage();
}

std::string AutoplayReporter::bonusStageText(int letterBlocks, std::optional<int> multiplier) {
    return fmt::format("Bonus stage: {0} letter block{1}, landed on {2}", letterBlocks,
                       letterBlocks == 1 ? "" : "s",
                       multiplier ? fmt::format("x{0}", *multiplier) : std::string("no cylinder"));
}

void AutoplayReporter::observeBonusStage() {
    EndGameController* stage = EndGameController::instance.get();
    // The kept address is only compared, never followed, so it may outlive its stage. It prevents
    // a second handler on the same stage, which would print the line twice.
    if (stage == nullptr || stage == stageHeard) {
        return;
    }
    stageHeard = stage;
    stage->stageEnded.connect([this](const EndGameOutcome& outcome) {
        // This line is written straight from the signal, not queued, so a pending wall has to be
        // told first to stay above it.
        flushPending();
        line("You", bonusStageText(outcome.letterBlocks, outcome.multiplier()));
    });
}

void AutoplayReporter::observeRound() {
    RoundController* rounds = RoundController::instance.get();
    // A round is announced once, when its number changes; 0 means that none has begun. The kept
    // number is cleared only when a pass finds no controller, after which round 1 is announced
    // again even if the last tournament ended in round 1.
    if (rounds == nullptr || rounds->currentRoundNumber == roundNumber || rounds->currentRoundNumber == 0) {
        if (rounds == nullptr) {
            roundNumber = 0;
        }
        return;
    }
    roundNumber = rounds->currentRoundNumber;
    const std::string banner = rounds->readyText ? oneLine(rounds->readyText->text) : "";
    out << fmt::format("=== {0} ({1}) ===\n", banner,
                       RoundController::remainingPlayersTextFor(rounds->remainingPlayers));
    // The current round is asked for only while its number is within the total; beyond that the
    // banner stands alone.
    if (roundNumber <= rounds->totalRounds()) {
        const Round& round = rounds->currentRound();
        out << fmt::format("{0} racers, {1} go on\n", round.playersInRound, round.playersAdvancing());
    }
    out.flush();
}

void AutoplayReporter::observeState() {
    GameController* controller = game();
    if (controller == nullptr) {
        // Marks that no game was there, so that the first state of the next one is not mistaken
        // for a state already told.
        stateSeen = -1;
        return;
    }
    const int state = static_cast<int>(controller->gameState);
    if (state == stateSeen) {
        return;
    }
    stateSeen = state;
    // The round has to be numbered before its count of advancing players is asked for; without
    // that the countdown passes silently.
    if (controller->gameState == GameState::CountdownStarted && RoundController::instance &&
        RoundController::instance->currentRoundNumber > 0) {
        const int advancing = RoundController::instance->currentRound().playersAdvancing();
        out << plainText(GameController::passRoundText(advancing)) << '\n';
        out.flush();
    } else if (controller->gameState == GameState::GameStarted) {
        raceStarted();
    }
}

void AutoplayReporter::raceStarted() {
    // Dereferenced without a test because `observeState`, the one caller, has already returned
    // when there is no game.
    GameController& controller = *game();
    // Nothing sets this back to false, so after a race `clock` goes on counting from this GO until
    // the next one moves the start time.
    raceRunning = true;
    raceStartTime = engine::Time::time();
    racers.clear();
    std::string titles;
    for (const Category& category : controller.categories) {
        titles += (titles.empty() ? "" : " | ") + category.Title;
    }
    out << fmt::format("Letter {0}, {1} walls: {2}\n", controller.startLetter, controller.categories.size(),
                       titles);
    std::string field;
    // Lanes count from 0 in the table and from 1 in the text, so slot 2 prints as lane 3. An empty
    // slot gets no entry, and `observeRacers` then does not look at it.
    for (std::size_t lane = 0; lane < controller.characters.size(); ++lane) {
        if (const Character* character = controller.characters[lane].get()) {
            RacerView view;
            view.name = racerName(*character);
            racers[static_cast<int>(lane)] = view;
            field += (field.empty() ? "" : ", ") + fmt::format("{0} (lane {1})", view.name, lane + 1);
        }
    }
    out << "Racers: " << field << '\n';
    out << "GO!\n";
    out.flush();
}

void AutoplayReporter::observeRacers() {
    GameController* controller = game();
    if (controller == nullptr || !raceRunning) {
        return;
    }
    // The table was filled at GO, but the characters are read afresh and may have changed since,
    // so both the range and the pointer are checked for each lane.
    for (auto& [lane, view] : racers) {
        if (lane >= static_cast<int>(controller->characters.size())) {
            continue;
        }
        const Character* character = controller->characters[static_cast<std::size_t>(lane)].get();
        if (character == nullptr) {
            continue;
        }
        // A racer has opened a wall when an earlier pass saw it at one and this pass sees it at
        // none. Wall 2 followed by null gives "opened wall 2", which is why the number is kept
        // after the racer leaves. Going from one wall straight to another between two passes only
        // updates the number and gives no line.
        const PlatformWall* wall = character->currentWall.get();
        if (wall != nullptr) {
            view.atWall = true;
            view.lastWallNumber = wall->wallNumber;
        } else if (view.atWall) {
            view.atWall = false;
            // The player's walls are reported from the analytics events, which say how they opened.
            if (!character->isUser) {
                line(view.name, fmt::format("opened wall {0}", view.lastWallNumber));
            }
        }
        const auto* sticky = character->ai ? character->ai->as<AISticky>() : nullptr;
        const bool waiting = sticky != nullptr && sticky->isWaitingForPlayer;
        // Told on the change from not waiting to waiting, so a long wait gives one line instead of
        // one a frame.
        if (waiting && !view.waitingForPlayer) {
            line(view.name, fmt::format("waits at wall {0} for the player to catch up", view.lastWallNumber));
        }
        view.waitingForPlayer = waiting;
        // Position 0 means still racing. Copying the place into the view makes the finish line
        // appear once.
        if (character->finalPosition > 0 && view.finalPosition == 0) {
            view.finalPosition = character->finalPosition;
            line(view.name, fmt::format("crossed the finish line: {0}",
                                        GameController::numberToOrdinal(view.finalPosition)));
        }
    }
}

void AutoplayReporter::listenToScene() {
    // A scene that is loaded wakes at the end of a frame, before any race in it has begun.
    if (RaceContext* race = RaceContext::instance.get(); race != nullptr && racesHeard.get() != race) {
        // Remembered so that the handlers are connected once to each race object; a second
        // connection would queue the same event twice.
        racesHeard = race;
        race->wallReached.connect([this](Character& racer, PlatformWall& wall) {
            if (!racer.isUser) {
                return;
            }
            const std::string title = wall.category.Title.empty() ? wall.category.Tag : wall.category.Title;
            // The text is built now and kept by value, because the closure runs later, when the
            // wall passed by reference may be gone.
            heard.push_back([this, number = wall.wallNumber,
                             shown = fmt::format("{0} with {1}", title, wall.startLetter)] {
                line(PLAYER, fmt::format("reached wall {0}: {1}", number, shown));
            });
        });
        race->wallOpened.connect([this](Character& racer, int wallNumber) {
            if (!racer.isUser) {
                return;
            }
            // Told after the bot's answer, which the game hears first.
            heard.push_back([this, wallNumber] {
                // Tells an older wall that is still waiting for its answer, which the assignment
                // below would otherwise overwrite.
                flushPending();
                pendingPlayerLine = fmt::format("opened wall {0}", wallNumber);
                pendingFramesLeft = ANSWER_VERDICT_FRAMES;
            });
        });
    }
    if (GameController* flow = game(); flow != nullptr && gameHeard.get() != flow) {
        gameHeard = flow;
        flow->events.wallSkipped.connect([this](int wallNumber) {
            heard.push_back(
                [this, wallNumber] { line(PLAYER, fmt::format("skipped wall {0}", wallNumber)); });
        });
        flow->events.roundResult.connect([this](const RoundResult& result) {
            heard.push_back([this, result] {
                // The last wall of the round may still be pending; told here, it stands above the
                // result instead of below it.
                flushPending();
                line(PLAYER,
                     result.advanced
                         ? fmt::format("won a place in the next round (round {0} completed)",
                                       result.roundNumber)
                         : fmt::format("is out of the tournament (round {0} failed)", result.roundNumber));
            });
        });
    }
}

void AutoplayReporter::observeEvents() {
    // The queue is swapped for an empty one before the closures run. An event that fires meanwhile
    // lands in the new list and is told in the next pass, instead of changing the list being
    // walked.
    for (const std::function<void()>& tell : std::exchange(heard, {})) {
        tell();
    }
}

// Text and countdown are cleared together, so a line is told once, whether an answer, a later
// event or the countdown brings it out. With nothing pending no line is written, and callers need
// not check.
void AutoplayReporter::flushPending() {
    if (!pendingPlayerLine.empty()) {
        line(PLAYER, pendingPlayerLine);
    }
    pendingPlayerLine.clear();
    pendingFramesLeft = 0;
}

void AutoplayReporter::answerGiven(const BotAnswer& answer) {
    std::string what = fmt::format("wall {0} ({1}): typed \"{2}\", {3}", answer.wallNumber,
                                   answer.categoryTitle, answer.typed, verdictText(answer.verdict));
    // An accepted or corrected answer ends with the word the game took, as in typed "ber",
    // corrected to "bear". A rejected one ends with the reason, if there is one.
    if (answer.verdict != AnswerVerdict::Rejected) {
        what += fmt::format(" \"{0}\"", answer.accepted);
    } else if (!answer.reason.empty()) {
        what += fmt::format(": {0}", answer.reason);
    }
    line(PLAYER, what);
    // The opened wall is told only now, so that the answer stands above what it caused.
    flushPending();
}

void AutoplayReporter::skipTaken(int wallNumber, SkipKind kind) {
    line(PLAYER, fmt::format("takes the skip offer at wall {0} ({1})", wallNumber,
                             kind == SkipKind::Booster ? "a skip booster" : "a rewarded video"));
}

void AutoplayReporter::stalled(const std::string& waitedFor) {
    line("Bot", fmt::format("waited too long for {0}", waitedFor));
}

void AutoplayReporter::printSummary(double realSeconds) {
    flushPending();
    out << "=== Result ===\n";
    std::vector<const RacerView*> byPlace;
    for (const auto& [lane, view] : racers) {
        byPlace.push_back(&view);
    }
    // Racers without a place count as 1048576, which puts them after the placed ones. The sort is
    // stable and the table runs by lane, so they keep lane order among themselves: places 2, 0 and
    // 1 in lanes 1 to 3 come out as lanes 3, 1, 2.
    std::stable_sort(byPlace.begin(), byPlace.end(), [](const RacerView* a, const RacerView* b) {
        const int pa = a->finalPosition > 0 ? a->finalPosition : 1 << 20;
        const int pb = b->finalPosition > 0 ? b->finalPosition : 1 << 20;
        return pa < pb;
    });
    for (const RacerView* view : byPlace) {
        const std::string place =
            view->finalPosition > 0 ? GameController::numberToOrdinal(view->finalPosition) : "did not finish";
        out << fmt::format("{0:>4}  {1}\n", place, view->name);
    }
    if (raceRunning) {
        out << fmt::format("Game time {0:.1f} s since GO, ", engine::Time::time() - raceStartTime);
    } else {
        out << "The race had not started; ";
    }
    out << fmt::format("{0} frames, {1:.2f} s of real time", engine::Time::frameCount(), realSeconds);
    // The ratio uses the engine's unscaled time, not the time since GO printed above, and is left
    // out for zero seconds to avoid a division by zero.
    if (realSeconds > 0) {
        out << fmt::format(" ({0:.0f}x game time since boot)", engine::Time::unscaledTime() / realSeconds);
    }
    out << '\n';
    out.flush();
}

// Without a game or characters the answer is false, so an empty scene does not pass for a finished
// race. Empty slots are skipped, and a single position of 0 is enough to say no.
bool AutoplayReporter::everyoneFinished() const {
    GameController* controller = game();
    if (controller == nullptr || controller->characters.empty()) {
        return false;
    }
    for (const auto& character : controller->characters) {
        if (character && character->finalPosition == 0) {
            return false;
        }
    }
    return true;
}

std::string AutoplayReporter::plainText(const std::string& text) {
    // Static, so the pattern is compiled once. A match runs from an opening bracket to the next
    // closing one with no other bracket between, so the text between two tags stays, and so does
    // an opening bracket that is never closed.
    static const std::regex tag("<[^<>]*>");
    return std::regex_replace(text, tag, "");
}

void AutoplayReporter::line(const std::string& who, const std::string& what) {
    out << fmt::format("[{0}] {1:<12} {2}\n", clock(), who, what);
    // Flushed line by line, so that output sent to a pipe or a file can be followed as it happens.
    out.flush();
}

// Reads 0 until the first GO. 12.34 s becomes 12.3, padded to six characters so that the columns
// line up.
std::string AutoplayReporter::clock() const {
    const double seconds = raceRunning ? engine::Time::time() - raceStartTime : 0;
    return fmt::format("{0:6.1f}s", seconds);
}

} // namespace lanes
