/*
 * Checks how the round controller of a booted game scene moves from one tournament round to the
 * next. The tests write the state left by a won round straight into it, trigger the next step, and
 * compare counts, screen texts and game state. Where a sequence is timed, runFor or runUntil lets
 * it play before the result is read.
 */
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/race/LevelBuilder.h"
#include "tests/game/GameSceneFixture.h"

#include <fmt/format.h>

namespace lanes {
namespace {

// The tournament of the shipped rounds: 985-1008, 480-620, 150-240, 30-60 and the final of 5.
class RoundFlowTest : public testing::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        remoteConfig(R"({"RaceNewDuration": "0"})");
        bootGameScene();
    }

    // The state after round `number` was won with `players` still in the tournament.
    static void wonRound(int number, int players) {
        // Rounds count from 1, so the number of the won round is also the zero-based index of the
        // next: 0 leads to the first round, 2 to the third.
        rounds().currentRoundNumber = number;
        rounds().roundPrepared = number;
        rounds().remainingPlayers = players;
    }
};

TEST_F(RoundFlowTest, AfterAWonRoundTheCounterRunsDownAfterAPauseAndTheNextRoundKeepsItsCount) {
    wonRound(1, 990);
    rounds().getPlayersForUpcomingRound(3, 1.2f);
    const int next = rounds().remainingPlayers;
    EXPECT_GE(next, 480);
    EXPECT_LE(next, 620);

    // The 1.2 s pause still runs at 1.15 s, so the new count must not show yet. The longest run,
    // 990 to 480, takes 510 * 0.002 = 1.02 s and ends at 2.22 s, within the 2.25 s waited in
    // total.
    runFor(1.15f);
    EXPECT_NE(rounds().playerCounterText->text, std::to_string(next));
    // At most 0.002 s per player: 990 to 620 or fewer takes under 1.05 s.
    runFor(1.1f);
    EXPECT_EQ(rounds().playerCounterText->text, std::to_string(next));
    EXPECT_EQ(rounds().playersRemainingText->text, fmt::format("{0} remaining players", next));

    rounds().startNextRound();
    EXPECT_EQ(rounds().currentRoundNumber, 2);
    EXPECT_EQ(rounds().remainingPlayers, next);
    EXPECT_EQ(rounds().readyText->text, "Round 2");
    EXPECT_EQ(rounds().remainingPlayersText->text, fmt::format("{0} remaining players", next));
}

TEST_F(RoundFlowTest, AfterAReviveTheNextRoundDrawsItsCountWhenItStarts) {
    wonRound(1, 990);
    // No count was drawn beforehand here, so startNextRound has to draw it; in the test above it
    // must keep the one already drawn.
    rounds().startNextRound();
    EXPECT_GE(rounds().remainingPlayers, 480);
    EXPECT_LE(rounds().remainingPlayers, 620);
}

TEST_F(RoundFlowTest, TheNextRoundOfTheLastRoundIsTheLastRoundItself) {
    wonRound(5, 5);
    EXPECT_TRUE(rounds().isLastRound());
    EXPECT_EQ(&rounds().nextRound(), &rounds().Rounds().back());
    wonRound(0, 0);
    EXPECT_EQ(&rounds().nextRound(), &rounds().Rounds().front());
}

TEST_F(RoundFlowTest, TheLongerTournamentTakesItsRoundsAndItsLastRound) {
    // SetUp has already booted the scene, so the round list must follow a config that arrives
    // later.
    remoteConfig(R"({"RaceNewDuration": "0", "useLongerTournament": "on"})");
    EXPECT_EQ(rounds().totalRounds(), 7);
    wonRound(2, 650);
    EXPECT_EQ(rounds().nextRound().minPlayersRemaining, 300);
    wonRound(5, 50);
    EXPECT_FALSE(rounds().isLastRound());
    wonRound(7, 5);
    EXPECT_TRUE(rounds().isLastRound());
}

TEST_F(RoundFlowTest, TheBannerAnnouncesTheRoundThenBuildsItsRaceAndStartsTheCountdown) {
    wonRound(2, 200);
    rounds().startNextRound();
    EXPECT_EQ(rounds().readyText->text, "Round 3");
    runFor(0.35f);
    EXPECT_FLOAT_EQ(rounds().readyBackgroundImage->transform().localScale().y, 1);

    // 0.3 s open, 1 s held, 1 s growing, 1 s held: then the race of round 3 (four racers).
    ASSERT_TRUE(runUntil([] { return game().gameState == GameState::CountdownStarted; }, 3.6f));
    EXPECT_EQ(game().characters.size(), 4u);
    EXPECT_FLOAT_EQ(rounds().readyBackgroundImage->transform().localScale().y, 0);
    EXPECT_TRUE(sent("endFlow:00000:4_NewRoundShown"));
}

} // namespace
} // namespace lanes
