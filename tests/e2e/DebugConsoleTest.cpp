/*
 * Drives the debug console from typed line to visible effect in a headless game. The fixture boots
 * the game, hands lines to the command handler and gives the tests the log, the persisted record
 * and the live scene to compare against. Commands that restart the scene need a reference to the
 * old GameController taken before they run, so that a wait can tell the new scene from the old
 * one. A parameterised suite built on the same fixture then issues the race-jumping commands while
 * a start sequence, countdown, bonus stage or result is under way.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "src/game/DebugController.h"
#include "src/game/GameController.h"
#include "src/game/RoundController.h"
#include "src/presentation/OneTimeOfferCanvas.h"
#include "src/presentation/ResolutionController.h"
#include "src/presentation/SkipGateButton.h"
#include "src/presentation/UiController.h"
#include "src/progression/CharacterDatabase.h"
#include "src/progression/PersistableStateController.h"
#include "src/progression/StartCanvas.h"
#include "src/race/AI.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"
#include "src/services/CommandHandlerController.h"
#include "src/services/WatchVideoButton.h"
#include "tests/e2e/HeadlessGame.h"

#include <climits>
#include <fmt/format.h>
#include <ostream>

namespace lanes::testing {
namespace {

// Every command runs the way a tester's line does: through the console's parser.
class DebugConsole : public HeadlessGame {
protected:
    // The recording flag is static, so it outlives both the scene and the fixture. Without this
    // reset, a test that stops halfway would leave the buttons hidden for the tests that follow in
    // the same process.
    void TearDown() override {
        ResolutionController::hideForRecording = false;
        HeadlessGame::TearDown();
    }

    // Boots the game and lets the game scene run its first frames, as the console's own lines wait for.
    void bootStarted(Options options = {}) {
        boot(std::move(options));
        driver().runFor(0.1f);
        // Boot messages are dropped here, so tests that compare whole lists of log lines see only
        // what their commands wrote.
        log.clear();
    }

    // The result's ok flag says that the line was parsed and its command found, not that the
    // command accepted the values. A refusal such as an unsupported start letter still returns ok
    // and is reported through the log.
    engine::CommandResult run(const std::string& line) {
        return CommandHandlerController::Instance()->execute(line);
    }

    // The game scene that a command's reload brought up, with its start screen.
    void awaitReload(const engine::Ref<GameController>& before) {
        // Take the reference before running the command. It turns false once the old controller is
        // gone, and the second half of the condition covers the gap until the new scene has set
        // its own instance. A failed assertion in this helper returns only from the helper, so the
        // calling test carries on.
        ASSERT_TRUE(driver().runUntil([&before] { return !before && GameController::instance; }, 5))
            << "the scene was not reloaded";
        driver().runFor(0.1f);
    }

    static PersistableState& record() { return PersistableStateController::Instance()->PersistableState(); }

    // The record as the store holds it, read back from scratch.
    static PersistableState storedRecord() {
        // Creating the controller anew makes it load from the store, so a value that was changed
        // in memory but not saved does not show up. The result is a copy and stays as it was when
        // later commands change the live record.
        PersistableStateController::Create();
        return record();
    }

    // Keeps the order in which the lines were logged. Callers compare the whole vector, so a
    // missing, extra or misplaced line fails the test.
    std::vector<std::string> linesOf(engine::LogLevel level) const {
        std::vector<std::string> lines;
        for (const engine::LogEntry& entry : log.entries()) {
            if (entry.level == level) {
                lines.push_back(entry.text);
            }
        }
        return lines;
    }
    std::vector<std::string> infoLines() const {
        std::vector<std::string> lines = linesOf(engine::LogLevel::Info);
        // Opening the word database on its first query is not the command's output.
        std::erase_if(lines, [](const std::string& line) { return line.starts_with("Database "); });
        return lines;
    }

    // The player's final position stays at zero until the finish is crossed, and first place is 1.
    // The ten-second limit is meant for races already moved ahead by one of the jump commands.
    bool raceReachesFinish() {
        return driver().runUntil([this] { return player().finalPosition > 0; }, 10);
    }
};

TEST_F(DebugConsole, HelpListsEveryCommandWithItsDescription) {
    bootStarted();
    const engine::CommandResult help = run("help");
    ASSERT_TRUE(help.ok);
    const std::vector<std::string> names = DebugController::commandNames();
    // The exact count makes adding or removing a command a deliberate change here too. The loop
    // below then checks that the listed names are really registered.
    EXPECT_EQ(names.size(), 23u);
    for (const std::string& name : names) {
        EXPECT_TRUE(CommandHandlerController::Instance()->registry.contains(name)) << name;
    }
    // The samples cover the different shapes of a usage line: no parameters, required reals, an
    // optional boolean with its default, and a trailing list of integers. They are searched for
    // inside the help text, so their order does not matter.
    for (const char* line :
         {"skipToFirstWall - Skip To the first wall",
          "checkPossibleCategories <minCompletionRate:real> <maxCompletionRate:real> "
          "[simple:bool=false] - Check Possible Categories",
          "setStartLetterAndCategories <letter:text> [categoryIds:int...] - Set the start letter "
          "(A-Z) and 4 category ids. (Example: A 1 2 7 11)",
          "toggleHideButtonsForRecording - Will hide/show the buttons that causes issues when "
          "recording.",
          "clearPlayerPrefs - Delete all keys in playerprefs"}) {
        EXPECT_NE(help.text.find(line), std::string::npos) << line;
    }
}

TEST_F(DebugConsole, TheCommandsLeaveTheRegistryWithTheirSceneObject) {
    bootStarted();
    engine::CommandRegistry& registry = CommandHandlerController::Instance()->registry;
    ASSERT_TRUE(registry.contains("skipWall"));
    // One frame runs between the destruction and the checks, so the commands have to be gone by
    // the next frame, not at once.
    engine::Destroy(&DebugController::instance->gameObject());
    driver().frame();
    for (const std::string& name : DebugController::commandNames()) {
        EXPECT_FALSE(registry.contains(name)) << name;
    }
    // With its command unregistered, the line has to fail as a whole and leave the diamonds at
    // their starting zero.
    EXPECT_FALSE(run("giveDiamonds 5").ok);
    EXPECT_EQ(record().diamonds, 0);
}

// A line that does not parse changes nothing and says which parameter is wrong.
TEST_F(DebugConsole, LinesThatDoNotParseNameTheParameterAndChangeNothing) {
    bootStarted();
    const PersistableState before = record();
    // Messages are matched as substrings, so a row may give just the telling part. 2147483648 is
    // one more than a 32-bit integer holds and is refused by the parser, not wrapped or clamped,
    // and 1.5 is not cut down to 1. The last row joins two commands with a semicolon: its second
    // half fails to parse, and the comparison after the loop shows that the valid first half did
    // not add its 5 diamonds either.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"giveDiamonds",
         "missing parameter 'addDiamondsAmount'\nusage: giveDiamonds <addDiamondsAmount:int>"},
        {"giveDiamonds lots", "parameter 'addDiamondsAmount' expects an integer, got \"lots\""},
        {"setBestPosition 2147483648", "parameter 'bestPosition' expects an integer, got \"2147483648\""},
        {"setSkipBoostersAmount 1.5", "parameter 'skipBoosterAmount' expects an integer"},
        {"setCharacterModel", "missing parameter 'modelIndex'"},
        {"checkPossibleCategories 0", "missing parameter 'maxCompletionRate'"},
        {"checkPossibleCategories 0 100 maybe", "parameter 'simple' expects a boolean"},
        {"setStartLetterAndCategories B 1 2 three 4",
         "parameter 'categoryIds' expects integers, got \"three\""},
        {"skipWall now", "unexpected argument \"now\""},
        {"teleport 3", "unknown command 'teleport'"},
        {"giveDiamonds 5; giveDiamonds x", "parameter 'addDiamondsAmount' expects an integer"},
    };
    for (const auto& [line, message] : cases) {
        const engine::CommandResult result = run(line);
        EXPECT_FALSE(result.ok) << line;
        EXPECT_NE(result.text.find(message), std::string::npos) << line << " gave: " << result.text;
    }
    // An empty line and a line of nothing but separators hold no command, which counts as success
    // and not as an unknown command.
    EXPECT_TRUE(run("").ok);
    EXPECT_TRUE(run("  ;  ").ok);
    // Gives a delayed effect, such as a save or a restart, time to happen before the record is
    // compared. The live record comes first, because storedRecord loads it again from the store.
    driver().runFor(0.2f);
    EXPECT_EQ(record(), before);
    EXPECT_EQ(storedRecord(), before);
}

TEST_F(DebugConsole, SetStartLetterStoresOnlyStartLettersAndRestarts) {
    bootStarted();
    // Each of these parses as text and is then dropped by the command: a letter that is no start
    // letter, an empty text, a character outside A-Z and a digit.
    for (const char* ignored :
         {"setStartLetter q", "setStartLetter \"\"", "setStartLetter é", "setStartLetter 7"}) {
        run(ignored);
        EXPECT_FALSE(engine::PlayerPrefs::hasKey(DebugController::START_LETTER_KEY)) << ignored;
    }
    // The same reference serves twice: after one frame it must still be the current controller,
    // and after the valid letter below it must go away.
    const engine::Ref<GameController> before = GameController::instance;
    driver().frame();
    EXPECT_EQ(GameController::instance.get(), before.get()) << "an ignored letter does not restart";

    // The lower-case letter is accepted and stored as a capital.
    run("setStartLetter b");
    EXPECT_EQ(engine::PlayerPrefs::getString(DebugController::START_LETTER_KEY), "B");
    awaitReload(before);
}

TEST_F(DebugConsole, SetStartLetterAndCategoriesChecksInOrderAndLogsEachFailure) {
    bootStarted();
    // The checks run in a fixed order: length of the letter, number of ids, support for the
    // letter, then support for each id. Some rows break two rules to pin that order: "AB 1" also
    // has too few ids but reports the letter, and q with five ids reports the count. The é takes
    // two bytes in UTF-8 yet passes as a single character, so it gets as far as the third check.
    // In the last row just -2 and 99 are named, as 1 and 3 suit the letter b.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"setStartLetterAndCategories AB 1 2 3 4", "Start letter must be a single character."},
        {"setStartLetterAndCategories AB 1", "Start letter must be a single character."},
        {"setStartLetterAndCategories \"\" 1 2 3 4", "Start letter must be a single character."},
        {"setStartLetterAndCategories A 1 2 3", "4 category ids must be entered."},
        {"setStartLetterAndCategories A", "4 category ids must be entered."},
        {"setStartLetterAndCategories q 1 2 3 4 5", "4 category ids must be entered."},
        {"setStartLetterAndCategories q 1 2 3 4", "Start letter 'q' is not supported."},
        {"setStartLetterAndCategories é 1 2 3 4", "Start letter 'é' is not supported."},
        {"setStartLetterAndCategories A 1 2 3 4", "'1, 2, 3, 4' not supported for start letter 'A'."},
        {"setStartLetterAndCategories b 1 -2 3 99", "'-2, 99' not supported for start letter 'b'."},
    };
    for (const auto& [line, error] : cases) {
        // Clearing per row lets the list below demand exactly one error, which shows that checking
        // stops at the first failure.
        log.clear();
        EXPECT_TRUE(run(line).ok) << line;
        EXPECT_EQ(linesOf(engine::LogLevel::Error), std::vector<std::string>{error}) << line;
        // Neither key may be written, even where one half of the input was valid, as with the
        // letter A and three ids. A half-stored pair would affect the next race.
        EXPECT_FALSE(engine::PlayerPrefs::hasKey(DebugController::START_LETTER_KEY)) << line;
        EXPECT_FALSE(engine::PlayerPrefs::hasKey(DebugController::CATEGORY_IDS_KEY)) << line;
    }
}

TEST_F(DebugConsole, AForcedLetterAndFourCategoriesMakeTheNextRace) {
    bootStarted();
    const engine::Ref<GameController> before = GameController::instance;
    // The ids are typed out of order on purpose: the preference keeps them as typed, 5,1,3,2,
    // while the race's categories are sorted before they are compared, so their order in the race
    // is left open.
    run("setStartLetterAndCategories m 5 1 3 2");
    EXPECT_EQ(engine::PlayerPrefs::getString(DebugController::START_LETTER_KEY), "M");
    EXPECT_EQ(engine::PlayerPrefs::getString(DebugController::CATEGORY_IDS_KEY), "5,1,3,2");
    awaitReload(before);
    startRace();
    EXPECT_EQ(game().startLetter, 'M');
    std::vector<int> ids;
    for (const Category& category : game().categories) {
        ids.push_back(category.Id);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_FALSE(engine::PlayerPrefs::hasKey(DebugController::CATEGORY_IDS_KEY))
        << "the values are used once";
}

TEST_F(DebugConsole, ToggleAutoCorrectTwiceReturnsToOn) {
    bootStarted();
    run("toggleAutoCorrect");
    // The fallback of 1 means that a missing key reads as on. The 0 can therefore come only from
    // the first toggle having written it.
    EXPECT_EQ(engine::PlayerPrefs::getInt(DebugController::AUTO_CORRECT_KEY, 1), 0);
    run("toggleAutoCorrect");
    EXPECT_EQ(engine::PlayerPrefs::getInt(DebugController::AUTO_CORRECT_KEY, 1), 1);
    EXPECT_EQ(infoLines(),
              (std::vector<std::string>{"Auto-Correct has been disabled", "Auto-Correct has been enabled"}));
}

TEST_F(DebugConsole, CheckPossibleCategoriesLogsTheLetterRulesOfTheBand) {
    bootStarted();
    // The fixture's words give six categories to each of B, C, M, P, S and T.
    std::vector<std::string> expected;
    // In the simple form each letter takes one line and the summary comes last, seven lines in
    // all. The summary counts a category once however many letters share it, so six letters with
    // six categories each still give 6 unique ones.
    for (const char* letter : {"B", "C", "M", "P", "S", "T"}) {
        expected.push_back(fmt::format("-- {} -- 6 categories --", letter));
    }
    expected.emplace_back("-- 6 letters found -- 6 unique categories --");
    log.clear();
    run("checkPossibleCategories 0 100 true");
    EXPECT_EQ(infoLines(), expected);

    // Between 75 and 85 percent: colours, fruits and sports; each letter keeps its three rules.
    log.clear();
    run("checkPossibleCategories 75 85");
    const std::vector<std::string> lines = infoLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.back(), "-- 0 letters found -- 0 unique categories --")
        << "three rules or fewer of a letter are left out";

    log.clear();
    // Widening the band by five points brings in a fourth category per letter, which is enough for
    // the letter to be listed. The detailed form prints a heading and four rules for each of the
    // six letters, then the summary: 6 * 5 + 1 = 31 lines.
    run("checkPossibleCategories 70 85 false");
    const std::vector<std::string> detailed = infoLines();
    ASSERT_EQ(detailed.size(), 6u * 5 + 1);
    EXPECT_EQ(detailed.front(), "-- B -- 4 categories --");
    EXPECT_EQ(detailed.back(), "-- 6 letters found -- 4 unique categories --");

    log.clear();
    // A minimum above the maximum is an empty band and no error. The bounds are not swapped, as 0
    // to 100 would have found all six letters.
    run("checkPossibleCategories 100 0");
    EXPECT_EQ(infoLines(), (std::vector<std::string>{"-- 0 letters found -- 0 unique categories --"}));
}

// One step of a running sequence: the command and the complete stored state expected after it. The
// steps share one game, so each row's numbers build on the row before, and inserting or moving a
// row changes the expectations of those after it.
struct RecordCase {
    const char* line;
    std::int32_t diamonds;
    std::int32_t bestPosition;
    std::int32_t skipBoosters;
    std::int32_t tournamentIndex = 0;
};

// Amounts the record cannot hold are clamped: never a wrapped counter.
TEST_F(DebugConsole, RecordCommandsClampWhatTheRecordCannotHold) {
    bootStarted();
    // The diamonds go from 25 to 20, stop at 0 when 500 are taken away, and stay at INT32_MAX when
    // the maximum is added a second time. Positions 0 and -3 are both raised to first place, so
    // each wins a league and moves the index on by one. A best position of 1008 therefore has two
    // causes: cleared after a win, when the index rises, or clamped from above, as for 2147483647,
    // when the index stays at 2.
    const RecordCase cases[] = {
        {"giveDiamonds 25", 25, 1008, 0},
        {"giveDiamonds -5", 20, 1008, 0},
        {"giveDiamonds -500", 0, 1008, 0},
        {"giveDiamonds 2147483647", INT32_MAX, 1008, 0},
        {"giveDiamonds 2147483647", INT32_MAX, 1008, 0},
        {"setBestPosition 12", INT32_MAX, 12, 0},
        // First place wins the league: the start screen unlocks the next one and clears the best.
        {"setBestPosition 0", INT32_MAX, 1008, 0, 1},
        {"setBestPosition -3", INT32_MAX, 1008, 0, 2},
        {"setBestPosition 2147483647", INT32_MAX, 1008, 0, 2},
        {"setSkipBoostersAmount 7", INT32_MAX, 1008, 7, 2},
        {"setSkipBoostersAmount -1", INT32_MAX, 1008, 0, 2},
    };
    for (const RecordCase& step : cases) {
        const engine::Ref<GameController> before = GameController::instance;
        ASSERT_TRUE(run(step.line).ok) << step.line;
        // Wait for the reload before reading the store, because it is the new scene's start screen
        // that turns a first place into the next league.
        awaitReload(before);
        const PersistableState stored = storedRecord();
        EXPECT_EQ(stored.diamonds, step.diamonds) << step.line;
        EXPECT_EQ(stored.bestPosition, step.bestPosition) << step.line;
        EXPECT_EQ(stored.skipBoostersAmount, step.skipBoosters) << step.line;
        EXPECT_EQ(stored.tournamentIndex, step.tournamentIndex) << step.line;
    }
}

TEST_F(DebugConsole, SetCharacterModelClampsTheIndexToTheRoster) {
    bootStarted();
    const auto& stubs = game().characterDatabase->characterStubs;
    // Index 1 must exist for the first row, and a roster of one would make the upper and lower
    // clamp give the same skin.
    ASSERT_GE(stubs.size(), 2u);
    const struct {
        const char* line;
        std::size_t skin;
    } cases[] = {
        {"setCharacterModel 1", 1}, {"setCharacterModel 99", stubs.size() - 1}, {"setCharacterModel -4", 0}};
    // 99 lands on the last skin and -4 on the first. Each row checks the saved key first, then, a
    // frame later, the model that the player in the scene actually wears.
    for (const auto& [line, skin] : cases) {
        run(line);
        EXPECT_EQ(storedRecord().currentCharacter, stubs[skin].key()) << line;
        driver().frame();
        ASSERT_TRUE(player().characterModel) << line;
        EXPECT_EQ(player().characterModel->name(), stubs[skin].key()) << line;
    }
}

TEST_F(DebugConsole, UnlockAllOpensEverySkinAndLeagueAndTheGameComesBack) {
    bootStarted();
    const engine::Ref<GameController> before = GameController::instance;
    // The count is copied out now, because the start canvas it is read from goes away with the
    // reload.
    const std::size_t leagues = UiController::instance->startCanvas->leagueInfoList.size();
    // A value other than the starting one, so that the check on bestPosition below proves the
    // command reset it.
    record().bestPosition = 40;
    run("unlockAll");
    awaitReload(before);
    const PersistableState stored = storedRecord();
    EXPECT_EQ(stored.unlockedCharacters.size(), game().characterDatabase->characterStubs.size());
    // The stored index is one past the last league: with three leagues, numbered 0 to 2, it would
    // be 3. Code that looks up the current league has to allow for that, as the start screen does
    // below.
    EXPECT_EQ(stored.tournamentIndex, static_cast<std::int32_t>(leagues));
    EXPECT_EQ(stored.bestPosition, START_BEST_POSITION);
    // Past the last league the start screen offers the last one, ready to play.
    EXPECT_EQ(&UiController::instance->startCanvas->currentLeague(),
              &UiController::instance->startCanvas->leagueInfoList.back());
    EXPECT_TRUE(GameDriver::isClickable("StartCanvas/StartButton"));
}

TEST_F(DebugConsole, ClearPlayerPrefsNeedsToBeAskedForTwiceInARow) {
    bootStarted();
    // Saving puts the record's key in the store, so that there is something for the command to
    // delete.
    record().diamonds = 9;
    PersistableStateController::Instance()->Save();

    run("clearPlayerPrefs");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Type clearPlayerPrefs again to confirm."));
    EXPECT_TRUE(engine::PlayerPrefs::hasKey(PersistableStateController::PERSISTABLE_STATE_KEY));
    // This command breaks the pair and also writes a second preference, whose removal is checked
    // further down. The clear after it counts as a first request again, and the next one, directly
    // behind it, is the confirmation.
    run("toggleAutoCorrect");
    run("clearPlayerPrefs");
    EXPECT_TRUE(engine::PlayerPrefs::hasKey(PersistableStateController::PERSISTABLE_STATE_KEY))
        << "another command in between asks again";
    EXPECT_FALSE(engine::Application::isQuitRequested());

    run("clearPlayerPrefs");
    EXPECT_FALSE(engine::PlayerPrefs::hasKey(PersistableStateController::PERSISTABLE_STATE_KEY));
    EXPECT_FALSE(engine::PlayerPrefs::hasKey(DebugController::AUTO_CORRECT_KEY));
    EXPECT_TRUE(engine::Application::isQuitRequested());
    EXPECT_FALSE(driver().frame()) << "the game quits";
}

TEST_F(DebugConsole, SkipToFirstWallPutsThePlayerJustBeforeItsFirstWall) {
    bootStarted();
    run("skipToFirstWall");
    // No frame has run since the command, so the round, the racers and the hidden start screen
    // must be in place when it returns, with no banner or countdown in between.
    EXPECT_EQ(rounds().currentRoundNumber, 1);
    EXPECT_EQ(game().gameState, GameState::GameStarted);
    EXPECT_EQ(game().characters.size(), 5u);
    EXPECT_FALSE(UiController::instance->startCanvas->canvasGroup->gameObject().activeSelf());
    // The distance takes about one second, so three seconds leave room without hiding a player who
    // was set down much too far back.
    ASSERT_TRUE(driver().runUntil([this] { return playerWall() != nullptr; }, 3))
        << "four units at four units a second";
    EXPECT_EQ(playerWall()->wallNumber, 1);
}

TEST_F(DebugConsole, SkipWallOpensTheWallThePlayerStandsAt) {
    bootStarted();
    // The first call comes before there is a race or a wall and must pass without effect. The
    // second, at the wall, must open it before the call returns, since no frame runs before the
    // check.
    run("skipWall");
    run("skipToFirstWall");
    ASSERT_TRUE(runToNextWall(5));
    // The pointer is kept for its address alone and is not followed after the wall has been
    // opened.
    const PlatformWall* first = playerWall();
    run("skipWall");
    EXPECT_EQ(playerWall(), nullptr);
    ASSERT_TRUE(runToNextWall(10));
    EXPECT_NE(playerWall(), first);
    EXPECT_EQ(playerWall()->wallNumber, 2);
}

TEST_F(DebugConsole, PauseAndResumeAIStopAndRestartTheOpponents) {
    bootStarted();
    // This first call comes before the race is built. The second one, after the jump, is what has
    // to reach the opponents of the new race.
    run("pauseAI");
    run("skipToFirstWall");
    run("pauseAI");
    for (const auto& racer : game().characters) {
        // Racers without an AI are passed over, as there is nothing on them to pause.
        if (racer->ai) {
            EXPECT_TRUE(racer->ai->isPaused);
        }
    }
    run("resumeAI");
    for (const auto& racer : game().characters) {
        if (racer->ai) {
            EXPECT_FALSE(racer->ai->isPaused);
        }
    }
}

TEST_F(DebugConsole, SkipToFinishLineReachesTheFinishWithTheTypedWords) {
    bootStarted();
    run("skipToFinishLine");
    EXPECT_EQ(game().gameState, GameState::GameStarted);
    EXPECT_EQ(game().wordsTyped.size(), 4u);
    // A copy, so the later comparison can show that the run to the finish neither adds nor drops a
    // word.
    const std::vector<std::string> typed = game().wordsTyped;
    ASSERT_TRUE(raceReachesFinish());
    EXPECT_EQ(player().finalPosition, 1);
    EXPECT_EQ(game().wordsTyped, typed);

    // The bonus stage lays one block per typed letter.
    std::size_t letters = 0;
    for (const std::string& word : typed) {
        // Counts characters and not bytes: a word with an é in it would otherwise expect one block
        // too many.
        letters += engine::Utf8::length(word);
    }
    // The limit is much longer than for the finish itself, because the whole bonus stage has to
    // play out before the state becomes GameOver.
    ASSERT_TRUE(driver().runUntil([this] { return game().gameState == GameState::GameOver; }, 60))
        << "the bonus stage did not end";
    EXPECT_EQ(game().endGameOutcome.letterBlocks, static_cast<int>(letters));
}

TEST_F(DebugConsole, SkipToFinishLineWithOneLetterTypesOnlyA) {
    bootStarted();
    run("skipToFinishLineWithOneLetter");
    EXPECT_EQ(game().wordsTyped, (std::vector<std::string>{"A"}));
    ASSERT_TRUE(raceReachesFinish());
    ASSERT_TRUE(driver().runUntil([this] { return game().gameState == GameState::GameOver; }, 60));
    EXPECT_EQ(game().endGameOutcome.letterBlocks, 1) << "one letter, one block";
}

TEST_F(DebugConsole, SkipToFinishLineAsLastFinishesLast) {
    bootStarted();
    run("skipToFinishLineAsLast");
    ASSERT_TRUE(raceReachesFinish());
    EXPECT_EQ(player().finalPosition, 5);
    // Waits for the elimination flag and not for GameOver, as last place goes out without the
    // bonus stage the other finishes lead to.
    ASSERT_TRUE(driver().runUntil([this] { return game().isEliminated; }, 5));
    EXPECT_EQ(game().endGameOutcome.letterBlocks, 0) << "an elimination plays no bonus stage";
}

TEST_F(DebugConsole, WinAllRoundsPlaysTheLastRoundWithTwoRacers) {
    bootStarted();
    run("winAllRounds");
    // The round is compared with the tournament's own total, so the test holds for a tournament of
    // another length. The last round is down to two racers, and finishing first there must bring
    // up the panel for the whole tournament in place of the one for a completed round.
    EXPECT_EQ(rounds().currentRoundNumber, rounds().totalRounds());
    EXPECT_EQ(game().characters.size(), 2u);
    EXPECT_EQ(game().wordsTyped.size(), 1u);
    ASSERT_TRUE(raceReachesFinish());
    EXPECT_EQ(player().finalPosition, 1);
    ASSERT_TRUE(driver().runUntil([this] { return game().gameState == GameState::GameOver; }, 60));
    EXPECT_TRUE(UiController::instance->gameWonContainer->activeSelf()) << "the tournament is won";
    EXPECT_FALSE(UiController::instance->roundCompleteContainer->activeSelf());
}

TEST_F(DebugConsole, ShowOneTimeOfferIfPossibleShowsTheOfferOffSchedule) {
    bootStarted();
    ASSERT_NE(game().characterDatabase->getOneTimeOfferToShow(), nullptr) << "the roster has a skin to offer";
    engine::GameObject& offer = UiController::instance->oneTimeOfferCanvas->canvasGroup->gameObject();
    // The offer has to start hidden, or finding it shown later would prove nothing. Looking at the
    // hierarchy also catches an offer that is active itself but sits under an inactive parent.
    ASSERT_FALSE(offer.activeInHierarchy());
    run("showOneTimeOfferIfPossible");
    driver().runFor(1);
    EXPECT_TRUE(offer.activeInHierarchy());
}

TEST_F(DebugConsole, SetCategoriesManuallyMakesUpTheNextRacesCategories) {
    bootStarted();
    // Three refusals, none of which may leave a key behind: a letter outside A-Z, a title
    // containing a comma, and a letter with no titles. Titles are stored joined by commas, so
    // "Odd, things" would come back as two categories.
    run("setCategoriesManually é Fruits");
    EXPECT_FALSE(engine::PlayerPrefs::hasKey(DebugController::CATEGORIES_KEY));
    run("setCategoriesManually s \"Odd, things\"");
    EXPECT_FALSE(engine::PlayerPrefs::hasKey(DebugController::CATEGORIES_KEY));
    run("setCategoriesManually x");
    EXPECT_FALSE(engine::PlayerPrefs::hasKey(DebugController::START_LETTER_KEY)) << "no titles, nothing";

    // X is not among the letters the fixture's words support, which shows that made-up categories
    // do not depend on the word database.
    run("setCategoriesManually x Planets \"Sea creatures\"");
    EXPECT_EQ(engine::PlayerPrefs::getString(DebugController::START_LETTER_KEY), "X");
    EXPECT_EQ(engine::PlayerPrefs::getString(DebugController::CATEGORIES_KEY), "Planets,Sea creatures");
    // The question count follows the number of titles at once, without a scene reload, and the
    // race started next uses both.
    EXPECT_EQ(game().questionCount, 2);
    startRace();
    EXPECT_EQ(game().startLetter, 'X');
    ASSERT_EQ(game().categories.size(), 2u);
    EXPECT_EQ(game().categories[1].Title, "Sea creatures");
    EXPECT_LT(game().categories[1].Id, 0);
}

TEST_F(DebugConsole, SetBonusTextReachesHiddenBonusTexts) {
    bootStarted();
    run("setBonusText \"x9 bonus\"");
    int found = 0;
    for (engine::GameObject* root : engine::SceneManager::activeScene().rootGameObjects()) {
        // The argument true includes inactive objects. The bonus texts are hidden at this point,
        // so a search of active objects alone would miss them.
        for (engine::Text* text : root->getComponentsInChildren<engine::Text>(true)) {
            if (text->gameObject().name() == "BonusText") {
                EXPECT_EQ(text->text, "x9 bonus");
                ++found;
            }
        }
    }
    // Without a minimum count, the test would also pass if no text of that name were found.
    EXPECT_GE(found, 2) << "the in-race bonus and the bonus stage's banner";
}

TEST_F(DebugConsole, ToggleResolutionSwitchesToFourByFiveAndBackAndIsKept) {
    bootStarted();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::GameObject* display = engine::GameObject::find("GameUiCanvas");
    ASSERT_NE(display, nullptr);
    auto& canvas = *display->getComponent<engine::Canvas>();
    auto& scaler = *display->getComponent<engine::CanvasScaler>();
    run("toggleResolution");
    EXPECT_EQ(canvas.renderMode, engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(scaler.uiScaleMode, engine::ScaleMode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(scaler.scaleFactor, 0.5f);
    EXPECT_FALSE(ResolutionController::instance->isDefaultResolution());
    // Reading with a fallback of 1 makes the 0 proof that the choice was written, since a missing
    // key would read as the default resolution.
    EXPECT_EQ(engine::PlayerPrefs::getInt(ResolutionController::PREFERENCE_KEY, 1), 0);
    driver().frame();
    driver().frame();
    // The expected rectangle is worked out from the current screen size, so no window size is
    // fixed here. On a 1080 by 1920 screen, for instance, a 4:5 picture of full width is 1350
    // high, about 0.70 of the height. The check for a height below 1 makes sure the expectation is
    // not just the full screen.
    const engine::ViewportRect expected = ResolutionController::viewportFor(
        static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), 4, 5);
    EXPECT_EQ(camera->rect, expected);
    EXPECT_LT(expected.height, 1.0f);

    // Switching back restores the full-screen rectangle and both canvas settings immediately,
    // whereas the switch to 4:5 was given two frames to reach the camera.
    run("toggleResolution");
    EXPECT_TRUE(ResolutionController::instance->isDefaultResolution());
    EXPECT_EQ(engine::PlayerPrefs::getInt(ResolutionController::PREFERENCE_KEY, 1), 1);
    EXPECT_EQ(camera->rect, engine::ViewportRect{});
    EXPECT_EQ(canvas.renderMode, engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(scaler.uiScaleMode, engine::ScaleMode::ScaleWithScreenSize);
}

TEST_F(DebugConsole, AStoredFourByFiveChoiceStartsTheGameInFourByFive) {
    // 0 is the value toggleResolution stores for 4:5. It is passed in with the boot options, so it
    // is there before the scene first reads it.
    bootStarted({.intPreferences = {{ResolutionController::PREFERENCE_KEY, 0}}});
    driver().runFor(0.1f);
    EXPECT_TRUE(ResolutionController::instance->is45Aspect());
    EXPECT_NE(engine::Camera::main()->rect, engine::ViewportRect{});
}

TEST_F(DebugConsole, ToggleHideButtonsForRecordingFlipsTheFlagAndRestarts) {
    bootStarted();
    const engine::Ref<GameController> before = GameController::instance;
    run("toggleHideButtonsForRecording");
    EXPECT_TRUE(ResolutionController::hideForRecording);
    // The flag flips at once, but the buttons are checked only after the restart has built a new
    // UI.
    awaitReload(before);
    EXPECT_FALSE(UiController::instance->exitButton->gameObject().activeSelf());
    run("skipToFirstWall");
    ASSERT_TRUE(runToNextWall(5));
    EXPECT_FALSE(UiController::instance->skipGateButton->gameObject().activeSelf())
        << "no skip offer at the wall while recording";
    run("skipToFinishLine");
    ASSERT_TRUE(driver().runUntil([this] { return game().gameState == GameState::GameOver; }, 60));
    // The double-reward button belongs to the results, so they get three seconds to appear.
    // Checked right at GameOver, it might be absent merely because it is not due yet.
    driver().runFor(3);
    EXPECT_FALSE(UiController::instance->doubleRewardButton->gameObject().activeSelf())
        << "no double-reward button on the results while recording";
    run("toggleHideButtonsForRecording");
    EXPECT_FALSE(ResolutionController::hideForRecording);
}

} // namespace
} // namespace lanes::testing

namespace lanes::testing {
namespace {

// PrintTo uses these values as indexes into its table of names, so the two lists must keep the
// same order and length.
enum class Moment { StartSequence, Banner, Countdown, BonusStage, Results };

// Pairs a jump command with the moment it interrupts. googletest finds the PrintTo below through
// this type's namespace, so the two have to stay together.
struct JumpCase {
    const char* command;
    Moment moment;
};

// The case's name in the test list, and so in ctest: its command and its moment.
void PrintTo(const JumpCase& jump, std::ostream* out) {
    // BonusStage has the value 3 and so picks the fourth name. A moment added to the enum without
    // a name here would index past the end.
    constexpr const char* MOMENTS[] = {"StartSequence", "Banner", "Countdown", "BonusStage", "Results"};
    *out << jump.command << "_during_" << MOMENTS[static_cast<int>(jump.moment)];
}

// A jump in the middle of something else (a countdown, the bonus stage, the results) builds its race
// afresh: the routines of what it interrupted do not start a second race or touch the cleared level.
class JumpsFromAnyMoment : public DebugConsole, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpsFromAnyMoment, StartTheirRaceAfresh) {
    // The switch brings the game to the wanted moment, and everything after it is the same for all
    // cases.
    const JumpCase jump = GetParam();
    bootStarted();
    switch (jump.moment) {
    case Moment::StartSequence:
        // The crowd, the camera's pull-back and the round banner, which then builds a race itself.
        ASSERT_EQ(driver().clickButton("StartCanvas/StartButton"), engine::ClickOutcome::Queued);
        // One second is well inside the sequence, before the banner case's own condition of a
        // started round 1.
        driver().runFor(1);
        break;
    case Moment::Banner:
        ASSERT_EQ(driver().clickButton("StartCanvas/StartButton"), engine::ClickOutcome::Queued);
        // The round number turns to 1 when the banner announces the round, which is before the
        // countdown state begins.
        ASSERT_TRUE(
            driver().runUntil([this] { return rounds().currentRoundNumber == 1; }, RACE_START_TIMEOUT));
        break;
    case Moment::Countdown:
        ASSERT_EQ(driver().clickButton("StartCanvas/StartButton"), engine::ClickOutcome::Queued);
        ASSERT_TRUE(driver().runUntil([this] { return game().gameState == GameState::CountdownStarted; },
                                      RACE_START_TIMEOUT));
        break;
    case Moment::BonusStage:
        run("skipToFinishLine");
        // EndGame is the state between crossing the finish and GameOver. The extra half second
        // lets the bonus stage's routines get going, so that the jump really interrupts them.
        ASSERT_TRUE(driver().runUntil([this] { return game().gameState == GameState::EndGame; }, 10));
        driver().runFor(0.5f);
        break;
    case Moment::Results:
        run("skipToFinishLineAsLast");
        ASSERT_TRUE(driver().runUntil([this] { return game().isEliminated; }, 10));
        driver().runFor(1);
        break;
    }
    // Messages from the setup are dropped, so the error check at the end covers just the jump and
    // its aftermath.
    log.clear();
    run(jump.command);
    // No frame has run yet: the jump must have its race started by the time the command returns.
    ASSERT_EQ(game().gameState, GameState::GameStarted) << jump.command;
    // Holds the player that the jump created. If a leftover routine builds another race, this
    // reference either turns false or no longer matches the current player, and the check below
    // catches both.
    const engine::Ref<Character> jumped = game().playerCharacter;
    ASSERT_TRUE(
        driver().runUntil([this] { return player().finalPosition > 0 || playerWall() != nullptr; }, 10))
        << jump.command << ": the player reached neither a wall nor the finish";
    // Keeps the race going past the first wall or the finish, so that a routine surviving from the
    // interrupted sequence has time to show itself through a new player, a countdown or a logged
    // error.
    driver().runFor(4);
    EXPECT_TRUE(jumped && game().playerCharacter == jumped) << jump.command << ": another race was built";
    EXPECT_NE(game().gameState, GameState::CountdownStarted) << jump.command;
    EXPECT_TRUE(linesOf(engine::LogLevel::Error).empty()) << jump.command;
}

// A chosen set of pairs and not every combination, with each moment interrupted by at least two
// different commands.
INSTANTIATE_TEST_SUITE_P(DebugConsole, JumpsFromAnyMoment,
                         ::testing::Values(JumpCase{"skipToFirstWall", Moment::StartSequence},
                                           JumpCase{"skipToFinishLine", Moment::StartSequence},
                                           JumpCase{"skipToFirstWall", Moment::Banner},
                                           JumpCase{"winAllRounds", Moment::Banner},
                                           JumpCase{"skipToFirstWall", Moment::Countdown},
                                           JumpCase{"skipToFinishLine", Moment::Countdown},
                                           JumpCase{"skipToFirstWall", Moment::BonusStage},
                                           JumpCase{"skipToFinishLineAsLast", Moment::BonusStage},
                                           JumpCase{"winAllRounds", Moment::BonusStage},
                                           JumpCase{"skipToFirstWall", Moment::Results},
                                           JumpCase{"skipToFinishLine", Moment::Results},
                                           JumpCase{"winAllRounds", Moment::Results}));

} // namespace
} // namespace lanes::testing
