/*
 * Checks how computer-run racers wait at walls, how their behaviours are drawn for a race, and
 * which names they get. The wall tests run an opponent up to a wall, read the wait its behaviour
 * drew, and count frames until it runs again. Sticky behaviours also compare track progress with
 * the player's, which the tests set by moving the markers by hand. The database tests tell
 * templates apart by their wait times.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "src/app/ConfigFile.h"
#include "src/app/prefabs/OpponentPrefabs.h"
#include "src/race/AIDatabase.h"
#include "src/race/AIRandom.h"
#include "src/race/AISticky.h"
#include "src/race/FinishLine.h"
#include "src/race/NameGenerator.h"
#include "src/race/PlatformWall.h"
#include "tests/race/CharacterFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace lanes::testing {
namespace {

class OpponentTest : public CharacterFixture {
protected:
    // An opponent standing at the first wall of a lane of its own, with its behaviour told so. With
    // `wallProgress`, the track's length is set so that the wall stands that far along it.
    Character& opponentAtWall(const engine::Template<AI>& behaviour, float wallProgress = 0,
                              int laneIndex = 1) {
        engine::Transform& lane =
            builder->buildPlatform(laneIndex, engine::Color::white(), categories(1), 'B', words(1));
        if (wallProgress > 0) {
            // The last wall in the list belongs to the lane just built. A wall at z = 20 with a
            // progress of 0.5 would give a track length of 40.
            builder->levelLength = builder->platformWalls.back()->transform().position().z / wallProgress;
        }
        Character& opponent = racer(&lane);
        opponent.setAI(behaviour);
        opponent.startMoving();
        // An expectation, because GoogleTest's assertions can only be used in functions that
        // return void.
        EXPECT_TRUE(runUntil([&] { return !opponent.isMoving(); }, 30));
        if (wallProgress > 0) {
            // It stops just short of the wall; read it as standing right at it.
            opponent.positionIndicator->setPosition(wallProgress);
        }
        return opponent;
    }

    // Seconds until `character` runs again, counted in frames.
    static float secondsUntilRunning(const Character& character, float limit) {
        // The limit ends the loop for a racer that never starts, so the caller's comparison fails
        // instead of the test hanging.
        float waited = 0;
        while (!character.isMoving() && waited < limit) {
            frame(FRAME);
            waited += FRAME;
        }
        return waited;
    }
};

TEST_F(OpponentTest, ARandomOpponentStandsItsDrawnWaitAtAWallThenRunsOn) {
    Character& opponent = opponentAtWall(OpponentPrefabs::randomTemplate(8, 15));
    auto& ai = dynamic_cast<AIRandom&>(*opponent.ai);
    ASSERT_TRUE(ai.isAnswering);
    EXPECT_GE(ai.answerTime, 8.0f);
    EXPECT_LE(ai.answerTime, 15.0f);
    EXPECT_NEAR(secondsUntilRunning(opponent, 20), ai.answerTime, 2 * FRAME);
    EXPECT_FALSE(ai.isAnswering);
    EXPECT_FALSE(opponent.currentWall);
}

TEST_F(OpponentTest, ARandomOpponentOfFourWallsFinishesBetweenItsShortestAndLongestWaits) {
    engine::Transform& lane = builder->buildPlatform(0, engine::Color::white(), categories(4), 'B', words(4));
    builder->addFinishLine(1);
    // The running time is 98 / 4 = 24.5 seconds. Four waits of 8 seconds make 56.5 in all, and
    // four of 15 make 84.5.
    ASSERT_NEAR(builder->levelLength, 98.0f, 0.01f) << "the bounds below are for the standard track";
    Character& opponent = racer(&lane);
    opponent.setAI(OpponentPrefabs::randomTemplate(8, 15));
    opponent.startMoving();
    float elapsed = 0;
    float waited = 0;
    while (opponent.finalPosition == 0 && elapsed < 100) {
        frame(FRAME);
        elapsed += FRAME;
        // Frames spent standing are added up separately, so that the pure running time can be
        // checked as well.
        waited += opponent.isMoving() ? 0 : FRAME;
    }
    EXPECT_GE(elapsed, 56.5f - FRAME);
    EXPECT_LE(elapsed, 84.5f + 6 * FRAME);
    // Its run is the track at 4 units a second; the rest is standing at walls.
    EXPECT_NEAR(elapsed - waited, 24.5f, 0.5f);
}

TEST_F(OpponentTest, AStickyOpponentFarAheadWaitsUntilThePlayerComesWithinItsStickiness) {
    Character& player = racer(nullptr, true);
    useGame(player);
    // The opponent will stand at 0.6, which is 0.3 ahead and more than its stickiness of 0.2, so
    // it must not start its timer on arrival.
    player.positionIndicator->setPosition(0.3f);
    Character& opponent = opponentAtWall(OpponentPrefabs::stickyTemplate(8, 15, 0.2f), 0.6f);
    auto& ai = dynamic_cast<AISticky&>(*opponent.ai);
    EXPECT_TRUE(ai.isWaitingForPlayer);
    EXPECT_FALSE(ai.isAnswering);

    // Twice the longest possible wait, so a timer running in secret would have let it go.
    runFor(30);
    EXPECT_FALSE(opponent.isMoving());
    // The gap is now 0.21, just too wide; at 0.4 below it is 0.2 and the wait for the player ends.
    player.positionIndicator->setPosition(0.39f);
    frame();
    EXPECT_TRUE(ai.isWaitingForPlayer);

    player.positionIndicator->setPosition(0.4f);
    frame();
    EXPECT_FALSE(ai.isWaitingForPlayer);
    ASSERT_TRUE(ai.isAnswering);
    EXPECT_GE(ai.answerTime, 8.0f);
    EXPECT_LE(ai.answerTime, 15.0f);
    EXPECT_NEAR(secondsUntilRunning(opponent, 20), ai.answerTime, 2 * FRAME);
}

TEST_F(OpponentTest, AStickyOpponentBehindOrCloseToThePlayerWaitsLikeARandomOne) {
    Character& player = racer(nullptr, true);
    useGame(player);
    int laneIndex = 1; // a lane of its own each time, away from the racer standing at the last one
    // With the wall at 0.5, the first player is far ahead of the opponent and the second only 0.15
    // behind it, within the stickiness of 0.2.
    for (float playerProgress : {0.9f, 0.35f}) {
        player.positionIndicator->setPosition(playerProgress);
        Character& opponent = opponentAtWall(OpponentPrefabs::stickyTemplate(8, 15, 0.2f), 0.5f, laneIndex++);
        auto& ai = dynamic_cast<AISticky&>(*opponent.ai);
        EXPECT_FALSE(ai.isWaitingForPlayer) << playerProgress;
        ASSERT_TRUE(ai.isAnswering) << playerProgress;
        EXPECT_NEAR(secondsUntilRunning(opponent, 20), ai.answerTime, 2 * FRAME) << playerProgress;
    }
}

TEST_F(OpponentTest, PausingARunningOpponentStopsItAndResumingLetsItRunOn) {
    Character& opponent = racer(nullptr);
    opponent.setAI(OpponentPrefabs::randomTemplate(8, 15));
    opponent.startMoving();
    opponent.ai->pause();
    opponent.ai->pause(); // a second pause must not forget that it was running
    EXPECT_FALSE(opponent.isMoving());
    const float z = opponent.transform().position().z;
    runFor(1);
    EXPECT_FLOAT_EQ(opponent.transform().position().z, z);
    opponent.ai->resume();
    EXPECT_TRUE(opponent.isMoving());
    // A resume without a pause before it must leave the racer running.
    opponent.ai->resume();
    EXPECT_TRUE(opponent.isMoving());
}

TEST_F(OpponentTest, PausingAnOpponentAtAWallFreezesItsWaitAndResumingContinuesIt) {
    Character& opponent = opponentAtWall(OpponentPrefabs::randomTemplate(8, 15));
    auto& ai = dynamic_cast<AIRandom&>(*opponent.ai);
    runFor(2);
    ai.pause();
    const float waited = ai.answerTimer;
    // Longer than any wait this behaviour can draw, so the opponent would have left if the timer
    // had gone on.
    runFor(30);
    EXPECT_FLOAT_EQ(ai.answerTimer, waited);
    EXPECT_FALSE(opponent.isMoving());
    ai.resume();
    // It stays standing at the wall and finishes the rest of its wait.
    EXPECT_FALSE(opponent.isMoving());
    // Only the remainder is left: a drawn wait of 10 seconds with 2 already waited leaves about 8.
    EXPECT_NEAR(secondsUntilRunning(opponent, 20), ai.answerTime - waited, 2 * FRAME);
}

TEST_F(OpponentTest, AStickyOpponentsStartTestRunsWhilePausedButItsTimerDoesNot) {
    Character& player = racer(nullptr, true);
    useGame(player);
    player.positionIndicator->setPosition(0.3f);
    Character& opponent = opponentAtWall(OpponentPrefabs::stickyTemplate(8, 15, 0.2f), 0.8f);
    auto& ai = dynamic_cast<AISticky&>(*opponent.ai);
    ASSERT_TRUE(ai.isWaitingForPlayer);
    ai.pause();
    // This narrows the gap from 0.5 to 0.1 during the pause. The behaviour must switch to
    // answering, yet its timer has to stay at 0 until it is resumed.
    player.positionIndicator->setPosition(0.7f);
    runFor(1);
    EXPECT_TRUE(ai.isAnswering);
    EXPECT_EQ(ai.answerTimer, 0);
}

// A database of a required template and five others, each recognisable by the wait it builds.
AIDatabase databaseOfSix() {
    AIDatabase database;
    // The wait of 100 marks the required template, and the others below get waits of 1 to 5. Equal
    // minimum and maximum make each wait a fixed label.
    database.requiredAi =
        std::make_shared<const engine::Template<AI>>(OpponentPrefabs::stickyTemplate(100, 100, 0.2f));
    database.ais.push_back(database.requiredAi); // the list may hold the required one too
    for (int i = 0; i < 5; ++i) {
        const auto wait = static_cast<float>(i + 1);
        database.ais.push_back(
            std::make_shared<const engine::Template<AI>>(OpponentPrefabs::randomTemplate(wait, wait)));
    }
    return database;
}

// The waits of the behaviours that the templates build.
std::vector<float> waitsOf(const std::vector<engine::Template<AI>>& templates) {
    std::vector<float> waits;
    for (const auto& behaviour : templates) {
        AI& ai = behaviour.instantiate(nullptr);
        if (auto* sticky = dynamic_cast<AISticky*>(&ai)) {
            waits.push_back(sticky->minWaitTime);
        } else {
            // The cast to a reference throws std::bad_cast for a behaviour of another kind, so an
            // unexpected type cannot pass unnoticed.
            waits.push_back(dynamic_cast<AIRandom&>(ai).minWaitTime);
        }
    }
    return waits;
}

TEST_F(OpponentTest, TheBehavioursOfARaceBeginWithTheRequiredOneAndNeverRepeat) {
    const AIDatabase database = databaseOfSix();
    std::set<float> othersSeen;
    for (int draw = 0; draw < 30; ++draw) {
        const std::vector<float> waits = waitsOf(database.getRandomAIs(4));
        ASSERT_EQ(waits.size(), 4u);
        EXPECT_EQ(waits[0], 100);
        const std::set<float> distinct(waits.begin(), waits.end());
        // The list holds the required template a second time, so this also shows that 100 is not
        // drawn again among the others.
        EXPECT_EQ(distinct.size(), 4u);
        // The first entry is left out because it is the required one each time. With even draws of
        // three out of five, the chance of missing a given template 30 times is 0.4 to the power
        // of 30.
        othersSeen.insert(waits.begin() + 1, waits.end());
    }
    // Every other template turns up over the draws.
    EXPECT_EQ(othersSeen.size(), 5u);
}

TEST_F(OpponentTest, OneOrNoOpponentGetsJustTheRequiredBehaviourAndTooFewTemplatesWarn) {
    const AIDatabase database = databaseOfSix();
    EXPECT_EQ(waitsOf(database.getRandomAIs(0)), std::vector<float>{100});
    EXPECT_EQ(waitsOf(database.getRandomAIs(1)), std::vector<float>{100});

    // Has to exist before the next call, whose warning it is to catch. Nine are asked for, but the
    // required template and the five others make only six.
    engine::LogCapture log;
    EXPECT_EQ(database.getRandomAIs(9).size(), 6u);
    EXPECT_TRUE(log.contains("6 templates for 9 opponents"));
}

TEST_F(OpponentTest, TheOpponentBehavioursFileBuildsTheRequiredStickyAndFourRandomOnes) {
    const auto file =
        ConfigFile::loadPath(std::filesystem::path(LANES_SOURCE_DIR) / "assets/config/opponents.json");
    const std::shared_ptr<AIDatabase> database = OpponentPrefabs::aiDatabase(file);
    ASSERT_TRUE(database->requiredAi);
    AI& required = database->requiredAi->instantiate(nullptr);
    auto* sticky = dynamic_cast<AISticky*>(&required);
    ASSERT_NE(sticky, nullptr);
    EXPECT_EQ(sticky->minWaitTime, 5);
    EXPECT_EQ(sticky->maxWaitTime, 11);
    EXPECT_FLOAT_EQ(sticky->stickiness, 0.2f);
    EXPECT_EQ(database->ais.size(), 4u);
    // A race of five racers has enough distinct behaviours for its four opponents.
    EXPECT_EQ(database->getRandomAIs(4).size(), 4u);
}

TEST(OpponentNamesTest, TheNamesAreTheFixedListAndADrawComesFromIt) {
    EXPECT_EQ(NameGenerator::names.size(), 202u);
    EXPECT_EQ(NameGenerator::names.front(), "Aleida");
    EXPECT_EQ(NameGenerator::names[79], "Brain");
    EXPECT_EQ(NameGenerator::names.back(), "Queen of UX");
    // A fixed seed makes the 50 draws the same in each run.
    engine::Random::initState(7);
    for (int i = 0; i < 50; ++i) {
        const std::string name = NameGenerator::getRandomName();
        EXPECT_NE(std::find(NameGenerator::names.begin(), NameGenerator::names.end(), name),
                  NameGenerator::names.end());
    }
}

} // namespace
} // namespace lanes::testing
