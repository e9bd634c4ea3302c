/*
 * Runs races in the headless game and checks their rules on the live objects: the make-up of the
 * field, walls and answers, finishing order, opponent behaviour, analytics and the exit box. A
 * test boots with the options it needs, starts the race, then alternates between letting the
 * driver advance time and reading the game's state. Opponents are watched from inside runUntil()
 * predicates, which note the time or frame at which a change is first seen. boot() has to come
 * before startRace(), and runToNextWall() before playerWall() is dereferenced, since that is
 * nullptr away from a wall.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/game/CountdownController.h"
#include "src/game/CountdownText.h"
#include "src/game/GameController.h"
#include "src/game/RoundController.h"
#include "src/presentation/UiController.h"
#include "src/race/AISticky.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/race/PlatformWall.h"
#include "tests/e2e/HeadlessGame.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <map>
#include <set>

namespace lanes::testing {
namespace {

// Flattens the game's own handles to raw pointers that can be compared and used as map keys. They
// borrow from game.characters, so fetch them again after anything that rebuilds the field.
std::vector<Character*> racers(const GameController& game) {
    std::vector<Character*> all;
    for (const auto& character : game.characters) {
        all.push_back(character.get());
    }
    return all;
}

} // namespace

// The lanes are numbered from 0, so index 2 is the middle one of five.
TEST_F(HeadlessGame, AFiveRacerRaceHasTheRoundsFieldWithThePlayerInTheMiddleLane) {
    boot({.lettersAvailable = "C"});
    startRace();
    ASSERT_EQ(game().characters.size(), 5u);
    EXPECT_EQ(game().userPlayerIndex, 2);
    EXPECT_EQ(game().characters[2].get(), game().playerCharacter.get());
    EXPECT_EQ(game().categories.size(), 4u);
    EXPECT_EQ(game().words.size(), 4u);
    // A set drops duplicates, so it reaches size 5 only when no two racers share a style.
    std::set<int> styles;
    for (Character* racer : racers(game())) {
        styles.insert(racer->runningStyle);
        EXPECT_EQ(racer->isUser, racer == game().playerCharacter.get());
        // The player's character has no ai object and each opponent has one; other tests rely on
        // this to tell them apart.
        EXPECT_EQ(static_cast<bool>(racer->ai), !racer->isUser);
    }
    EXPECT_EQ(styles.size(), 5u) << "every racer of a race runs in its own style";
    // 20 walls match five racers times the four categories of the race.
    EXPECT_EQ(LevelBuilder::instance->platformWalls.size(), 20u);
    EXPECT_FLOAT_EQ(LevelBuilder::instance->levelLength, 98.0f);
}

TEST_F(HeadlessGame, AWallStopsItsRacerUntilItOpensAndOpponentsWaitTheirTimeThere) {
    boot({.lettersAvailable = "M"});
    startRace();
    ASSERT_TRUE(runToNextWall());
    PlatformWall* wall = playerWall();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->wallNumber, 1);
    EXPECT_FALSE(player().isMoving());
    // Taken while the character stands still, as the reference for both later checks: unchanged
    // while the wall is shut, and more than 3.5 units further one second after it opens.
    const float standingZ = player().transform().position().z;

    // Opponents reach their first walls with the player and leave after their drawn waits.
    std::map<Character*, double> reached;
    // A racer enters `left` only after it was seen in `reached`, so one still running towards its
    // first wall is not mistaken for one that has passed it. The count() guards keep the first
    // time seen; without them a later wall would overwrite it.
    std::map<Character*, double> left;
    driver().runUntil(
        [&] {
            for (Character* racer : racers(game())) {
                if (racer->isUser) {
                    continue;
                }
                if (racer->currentWall && !reached.count(racer)) {
                    reached[racer] = engine::Time::time();
                }
                if (!racer->currentWall && reached.count(racer) && !left.count(racer)) {
                    left[racer] = engine::Time::time();
                }
            }
            return left.size() == 4;
        },
        30);
    // The result of runUntil() is not tested above; a timeout shows up here as fewer than four
    // entries. Its 30 seconds leave room for the longest wait of 19.
    ASSERT_EQ(left.size(), 4u) << "every opponent passes its first wall";
    for (const auto& [racer, time] : left) {
        // The times are those of the check that noticed the change, not of the change itself,
        // hence the 0.05 s of tolerance at both ends.
        EXPECT_GE(time - reached[racer], 4.0 - 0.05) << "the shortest wait of any behaviour is 4 s";
        EXPECT_LE(time - reached[racer], 19.0 + 0.05) << "the longest wait of any behaviour is 19 s";
    }

    EXPECT_EQ(playerWall(), wall) << "the player's wall stays shut without an answer";
    EXPECT_FALSE(player().isMoving());
    EXPECT_FLOAT_EQ(player().transform().position().z, standingZ);

    // The wall must open on this answer alone, so the checks before it show that neither time nor
    // the departing opponents had opened it.
    answer(rightAnswerFor(*wall));
    EXPECT_EQ(playerWall(), nullptr);
    EXPECT_TRUE(player().isMoving());
    driver().runFor(1);
    EXPECT_GT(player().transform().position().z, standingZ + 3.5f) << "the player runs on through the gates";
}

// With P as the only letter left, the race's letter is known. "Pzzqx" then fails as an unknown
// word despite its right first letter, and "Banana" fails on the letter although it is a real
// word. Neither may enter wordsTyped, which is why its size is 1 after the third answer.
TEST_F(HeadlessGame, AWrongAnswerKeepsTheWallShutAndTheFieldReadyForAnotherTry) {
    boot({.lettersAvailable = "P"});
    startRace();
    ASSERT_TRUE(runToNextWall());
    PlatformWall* wall = playerWall();
    answer("Pzzqx");
    EXPECT_EQ(playerWall(), wall);
    EXPECT_TRUE(game().wordsTyped.empty());
    answer("Banana");
    EXPECT_EQ(playerWall(), wall) << "a word with another first letter is never accepted";
    answer(rightAnswerFor(*wall));
    EXPECT_EQ(playerWall(), nullptr) << "the field took a third answer after two wrong ones";
    EXPECT_EQ(game().wordsTyped.size(), 1u);
}

TEST_F(HeadlessGame, ANearMissIsRecordedInItsCorrectedForm) {
    // The debug preference fixes the four categories, because the table of slips below has an
    // entry for just these.
    boot({.lettersAvailable = "T", .stringPreferences = {{"DEBUG_categoryIds", "1,2,3,5"}}});
    startRace();
    ASSERT_TRUE(runToNextWall());
    PlatformWall* wall = playerWall();
    // Each category of the race has a long answer with T; one letter off in its middle.
    struct Slip {
        std::string typed;
        std::string stored;
    };
    // Traced for Fruits: "Tangarine" is typed, the wall opens, wordsTyped holds "TANGERINE", the
    // word text shows "Tangerine" and the letter count climbs to 9.
    const std::map<std::string, Slip> slips{{"Fruits", {"Tangarine", "Tangerine"}},
                                            {"Animals", {"Tortoisw", "Tortoise"}},
                                            {"Countries", {"Thailamd", "Thailand"}},
                                            {"Jobs", {"Translatpr", "Translator"}}};
    // Stops with the category's title in the message; slips.at() would throw for a category that
    // is not in the table.
    ASSERT_TRUE(slips.count(wall->category.Title)) << wall->category.Title;
    const Slip& slip = slips.at(wall->category.Title);
    answer(slip.typed);
    ASSERT_EQ(playerWall(), nullptr) << slip.typed << " is one letter from " << slip.stored;
    ASSERT_EQ(game().wordsTyped.size(), 1u);
    std::string upper = slip.stored;
    // The unsigned char parameter matters: std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(game().wordsTyped.front(), upper);

    // The letter list shows the stored form, whose letters then fly into the count.
    EXPECT_EQ(UiController::instance->wordFoundText->text, slip.stored);
    // The count is polled because the letters take time to arrive; straight after the answer it
    // may still be short of the word's length.
    ASSERT_TRUE(driver().runUntil(
        [&] { return UiController::instance->letterCount == static_cast<int>(slip.stored.size()); }, 5));
    EXPECT_EQ(UiController::instance->letterListText->text, std::to_string(slip.stored.size()));
}

// Opponents may be home before the player, and this test starts looking only after playToFinish().
// Those are all noted in the first check with the same frame number, so the frames of neighbouring
// places are compared with GE, not GT.
TEST_F(HeadlessGame, PositionsAreHandedOutInTheOrderRacersCrossTheLine) {
    boot({.lettersAvailable = "S"});
    startRace();
    playToFinish();
    std::map<int, std::int64_t> crossedAtFrame;
    std::map<Character*, int> positions;
    ASSERT_TRUE(driver().runUntil(
        [&] {
            for (Character* racer : racers(game())) {
                // A finalPosition above 0 marks a racer that has crossed the line. Storing it once
                // keeps the frame of the first sighting.
                if (racer->finalPosition > 0 && !positions.count(racer)) {
                    positions[racer] = racer->finalPosition;
                    crossedAtFrame[racer->finalPosition] = engine::Time::frameCount();
                }
            }
            return positions.size() == game().characters.size();
        },
        RACE_TIMEOUT));
    std::set<int> places;
    for (const auto& [racer, position] : positions) {
        places.insert(position);
    }
    // Comparing with the full set catches a place given twice as well as one left out.
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5}));
    for (int place = 2; place <= 5; ++place) {
        EXPECT_GE(crossedAtFrame[place], crossedAtFrame[place - 1]) << "place " << place;
    }
    EXPECT_EQ(game().endPosition, player().finalPosition);
}

TEST_F(HeadlessGame, TheStickyOpponentWaitsForThePlayerToComeWithinAFifthOfTheTrack) {
    boot({.lettersAvailable = "C"});
    startRace();
    Character* sticky = nullptr;
    for (Character* racer : racers(game())) {
        // The kind of opponent is known only from the type of its ai object, so the cast is the
        // test; the player's empty ai is skipped first.
        if (racer->ai && dynamic_cast<AISticky*>(racer->ai.get())) {
            sticky = racer;
        }
    }
    ASSERT_NE(sticky, nullptr) << "every race has the required sticky opponent";
    ASSERT_TRUE(runToNextWall());
    // Kept for the answer further down, which is given long after the opponent has moved on to its
    // second wall.
    PlatformWall* firstWall = playerWall();
    auto& behaviour = static_cast<AISticky&>(*sticky->ai);

    // The player stands at wall 1 (progress 0.2); wall 2 lies 0.41 along, too far ahead.
    ASSERT_TRUE(driver().runUntil([&] { return behaviour.isWaitingForPlayer; }, 40));
    ASSERT_TRUE(sticky->currentWall);
    EXPECT_EQ(sticky->currentWall->wallNumber, 2);
    // 30 seconds is more than the longest ordinary wait of 19, so still standing here means that
    // it waits for the player and not for a timer.
    driver().runFor(30);
    EXPECT_TRUE(behaviour.isWaitingForPlayer) << "it keeps waiting while the player stands still";
    EXPECT_TRUE(sticky->currentWall);

    answer(rightAnswerFor(*firstWall));
    ASSERT_TRUE(driver().runUntil([&] { return !behaviour.isWaitingForPlayer; }, 5));
    // The release condition, with a little slack for rounding. With a stickiness of 0.2 and the
    // opponent at 0.41, the player has to reach about 0.21, just past the first wall at 0.2.
    EXPECT_GE(player().currentProgress() + behaviour.stickiness, sticky->currentProgress() - 0.001f);
    // The opponent's drawn wait starts only when the player has come close, so it is measured from
    // here and not from its arrival at the wall.
    const double waitStarted = engine::Time::time();
    ASSERT_TRUE(driver().runUntil([&] { return !sticky->currentWall; }, 20));
    const double waited = engine::Time::time() - waitStarted;
    EXPECT_GE(waited, behaviour.minWaitTime - 0.05);
    EXPECT_LE(waited, behaviour.maxWaitTime + 0.05);
}

TEST_F(HeadlessGame, TheRacesAnalyticsTextsReachTheBackEndFilesAsWorded) {
    boot({.lettersAvailable = "T"});
    startRace();
    std::vector<std::string> expected{"roundStarted:00001"};
    for (int wallNumber = 1; wallNumber <= 2; ++wallNumber) {
        ASSERT_TRUE(runToNextWall());
        const PlatformWall& wall = *playerWall();
        const std::string category = wall.category.Tag + ":T";
        expected.push_back("categoryShown:" + category);
        expected.push_back(fmt::format("wallCompleted:01:{0:02}", wallNumber));
        // The total runs one behind the wall number: wall 1 gives "wallCompleted:01:01" but
        // "totalWallsCompleted:00000", and wall 2 gives "wallCompleted:01:02" and
        // "totalWallsCompleted:00001".
        expected.push_back(fmt::format("totalWallsCompleted:{0:05}", wallNumber - 1));
        expected.push_back("categoryCompleted:" + category);
        answer(rightAnswerFor(wall));
    }

    std::vector<std::string> written;
    for (const auto& line : jsonlLines("gameanalytics")) {
        // The file holds other kinds of line too; value() with a default lets a line without the
        // key pass as an empty string instead of throwing.
        if (line.value("kind", "") == "design") {
            written.push_back(line.value("event", ""));
        }
    }
    // Each expected text appears, in this order, among everything else the race sent.
    auto next = written.begin();
    for (const std::string& text : expected) {
        next = std::find(next, written.end(), text);
        ASSERT_NE(next, written.end()) << text << " missing or out of order";
        // Stepping past the match keeps one written line from serving two expected texts; the next
        // search begins behind it, which is what enforces the order.
        ++next;
    }
}

} // namespace lanes::testing

namespace lanes::testing {

TEST_F(HeadlessGame, EscapeOpensTheExitBoxAndTheRaceStandsStillUntilItClosesAgain) {
    boot();
    startRace();
    driver().runFor(0.5f);
    UiController& ui = *UiController::instance;
    // Takes a snapshot of all progress values in the order of game().characters, so two snapshots
    // can be compared element by element. Exact equality is right while the box is open, since no
    // game time passes.
    const auto progressOfEveryone = [this] {
        std::vector<float> progress;
        for (const auto& character : game().characters) {
            progress.push_back(character->currentProgress());
        }
        return progress;
    };
    driver().pressKey(engine::KeyCode::Escape);
    driver().runFor(0.1f);
    ASSERT_TRUE(ui.isExitBoxOpen());
    // The pause works through the time scale: at 0 the game clock stands, which the unchanged
    // Time::time() below confirms. Closing the box has to bring it back to 1.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    const std::vector<float> before = progressOfEveryone();
    const double gameTime = engine::Time::time();
    driver().runFor(3);
    EXPECT_EQ(progressOfEveryone(), before) << "nobody runs while the box is open";
    EXPECT_EQ(engine::Time::time(), gameTime);

    driver().pressKey(engine::KeyCode::Escape);
    driver().runFor(0.5f);
    EXPECT_FALSE(ui.isExitBoxOpen());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_NE(progressOfEveryone(), before) << "everyone runs on";

    // At a wall the field gives up the keyboard while the box is up and gets it back after.
    ASSERT_TRUE(runToNextWall());
    driver().pressKey(engine::KeyCode::Escape);
    driver().runFor(0.1f);
    ASSERT_TRUE(ui.isExitBoxOpen());
    EXPECT_FALSE(playerWall()->inputField->isFocused()) << "typing while the box is up is no answer";
    driver().pressKey(engine::KeyCode::Escape);
    driver().runFor(0.1f);
    EXPECT_TRUE(playerWall()->inputField->isFocused()) << "the field has the keyboard again";
}

} // namespace lanes::testing
