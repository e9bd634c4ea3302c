#pragma once

#include "engine/core/Ref.h"
#include "src/app/BotRandom.h"
#include "src/app/LaunchOptions.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {
class Button;
} // namespace engine

namespace lanes {

class GameDriver;
class PlatformWall;
struct Category;

// How a bot of one skill plays: how long it thinks at a wall, how fast it types, and how often it
// slips. Times are seconds of the game's unscaled time.
struct BotProfile {
    float thinkMinSeconds = 1.5f;
    float thinkMaxSeconds = 3.5f;
    float keystrokeMinSeconds = 0.15f;
    float keystrokeMaxSeconds = 0.3f;
    // A one-letter slip in a word long enough for the correction to fix it.
    float typoChance = 0.12f;
    // An answer that belongs to another category.
    float wrongWordChance = 0.08f;
    // No word comes to mind: after `blankSeconds` the bot takes the skip offer.
    float blankChance = 0.05f;
    float blankSeconds = 6.0f;
    // Wrong answers at one wall after which the bot takes the skip offer.
    int wrongAnswersBeforeSkip = 2;

    // What the bot chooses on the screens after a race, each by chance.
    float doubleRewardChance = 0.5f;
    float reviveChance = 0.5f;
    float offerChance = 0.5f;

    static BotProfile forSkill(BotSkill skill);
};

// One round of a tournament as the bot lived it.
struct BotRoundResult {
    int roundNumber = 0;
    bool lastRound = false;
    int finishPosition = 0;
    // Place in the whole field: the finish in the last round, the eliminated screen's place after an
    // elimination, 0 after a passed round before the last.
    int tournamentPosition = 0;
    bool advanced = false;
    bool revived = false;
    bool doubledReward = false;
    // Diamonds the round paid.
    int diamondsEarned = 0;
    bool offerShown = false;
    bool offerTaken = false;
};

// One wall of a race: how long the player's racer stood there and whether an answer opened it
// (rather than a skip).
struct BotWall {
    std::string categoryTitle;
    char letter = 0;
    float seconds = 0;
    bool answered = false;
};

// Where the game went after the screens that follow a race.
enum class AfterResults { NextRound, SameRound, StartScreen };

// What became of one answer the bot gave at a wall.
enum class AnswerVerdict { Accepted, Corrected, Rejected };

// One answer at a wall, as the autoplay view reports it.
struct BotAnswer {
    int wallNumber = 0;
    std::string categoryTitle;
    // The text typed, as typed.
    std::string typed;
    AnswerVerdict verdict = AnswerVerdict::Rejected;
    // The word the game recorded (the stored form of the answer), empty when rejected.
    std::string accepted;
    // Why the wall turned it down, as its screen says ("Must start with B"); empty when accepted.
    std::string reason;
};

// How the bot got past a wall without an answer.
enum class SkipKind { Booster, Video };

// A player of the game that uses only what a person has: the screen (through the driver's button
// and field lookups), the word knowledge of the database, and the input paths of the driver. At
// each wall it thinks for a while, then types an answer of the wall's category letter by letter
// (now and then with a one-letter slip that the correction fixes, or a word of the wrong
// category), presses Return, and takes the skip offer when it is stuck. On the letter circle it
// swipes the wall's word over the discs.
class Bot {
public:
    // How a race ended for the bot.
    enum class Outcome { Finished, Stalled, Stopped };

    Bot(GameDriver& gameDriver, BotProfile botProfile, std::uint64_t seed);

    // Told of every answer once its verdict is known.
    std::function<void(const BotAnswer&)> onAnswer;
    // Told of every skip taken.
    std::function<void(int wallNumber, SkipKind kind)> onSkip;
    // Told when the bot sees nothing to do for long (a stalled game), with what it waited for.
    std::function<void(const std::string& waitedFor)> onStall;
    // Told of every wall once it has opened.
    std::function<void(const BotWall&)> onWall;
    // Told of every round once its results screen has been left.
    std::function<void(const BotRoundResult&)> onRound;
    // Plays the bonus stage that an advancing finish has started, until it ends.
    std::function<void()> onBonusStage;
    // Told when the start screen is up, just before the bot presses start.
    std::function<void()> onStartScreen;

    // From the start screen: presses the start button and waits until the race runs.
    Outcome startRace();
    // Plays the running race until the player's character has crossed the finish line.
    Outcome playRace();
    // Answers the wall the player's character stands at, until it opens (answered or skipped).
    Outcome clearWall();
    // After the player's finish: the bonus stage's end, the one-time offer (taken or declined by
    // chance), the rating prompt, then the results screen: the double reward or the plain claim
    // after a passed round, the revive or continue after an elimination. `next` tells where the game
    // went.
    Outcome playResults(AfterResults& next);
    // From the start screen, every round of one tournament until the start screen is back.
    Outcome playTournament();
    // Waits until the start screen is up (closing a league's unlock box); false when it never was.
    bool waitForStartScreen();

    // The answer a person of this skill would give next at a wall of `category` with `letter`,
    // with `typo` and `wrongWord` decided by the caller; empty when no word is known.
    std::string chooseAnswer(const Category& category, char letter, bool typo, bool wrongWord);
    // What the bot swipes on the letter circle of `wall`: the wall's word, with two neighbouring
    // letters swapped for a slip, or cut short for a wrong answer.
    std::string circleAnswer(const PlatformWall& wall, bool typo, bool wrongWord);
    // A copy of `word` with one letter after the first changed (the slip the correction fixes);
    // unchanged when the word is shorter than four letters.
    std::string withTypo(const std::string& word);

    // Seconds the bot waits for the game before it reports a stall.
    static constexpr float STALL_SECONDS = 120;

private:
    bool waitFor(const std::function<bool()>& predicate, float timeoutSeconds, const std::string& what);
    Outcome outcomeOfStop() const;

    PlatformWall* playerWall() const;
    bool playerFinished() const;
    // Types `answer` into the wall's field key by key and submits it; the verdict follows.
    std::optional<BotAnswer> typeAnswer(PlatformWall& wall, const std::string& answer);
    // Swipes `answer` over the letter circle's discs; the verdict follows.
    std::optional<BotAnswer> swipeAnswer(PlatformWall& wall, const std::string& answer);
    BotAnswer verdictOf(const PlatformWall* wall, int wallNumber, const std::string& categoryTitle,
                        const std::string& typed, std::size_t wordsBefore) const;
    bool useLetterCircle() const;
    bool takeSkipOffer(int wallNumber);
    // The answers that come to a person's mind first for the category and letter: its everyday ones
    // (`lessCommon`: the known ones, thought of now and then).
    const std::vector<std::string>& knownAnswers(const Category& category, char letter,
                                                 bool lessCommon = false);
    // The button of that name or path, remembered once found (nullptr while none is on screen).
    engine::Button* button(const std::string& name);
    // The button of that name or path, hidden or not, or nullptr.
    static engine::Button* findButtonAnywhere(const std::string& nameOrPath);
    // Whether a tap would reach that button now.
    bool clickable(const std::string& name);
    // The results screen's claim or continue can be pressed.
    bool resultsUp();
    // Waits for `buttonName` to be clickable and clicks it; false when it never was.
    bool clickWhenClickable(const std::string& buttonName, float timeoutSeconds);
    void answerOneTimeOffer(BotRoundResult& round);
    void closeRatingPrompt();
    Outcome waitForNextStep(AfterResults& next);
    std::string wrongAnswer(const Category& category, char letter);

    GameDriver& driver;
    BotProfile profile;
    BotRandom random;
    // The answers the bot knows, by category id, letter and whether they are the less common ones.
    std::map<std::tuple<int, char, bool>, std::vector<std::string>> vocabulary;
    std::map<std::string, engine::Ref<engine::Button>> buttons;
    std::map<std::string, int> lookupsMissed;
};

} // namespace lanes
