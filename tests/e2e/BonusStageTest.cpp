/*
 * Plays races without a window up to and through the bonus stage, and checks the letter blocks,
 * the landing, the multiplier and the events sent. After boot, playToAdvancingFinish leaves the
 * game in GameState::EndGame; a bot, a held key or nothing at all then steers until the stage ends
 * in GameState::GameOver. The typed words link the two halves, as each of their letters becomes
 * one block. Stage, UI and saved state are reached through singletons, which the tests read while
 * the driver moves time on.
 */
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "src/app/BonusStageBot.h"
#include "src/app/Bot.h"
#include "src/endgame/EndGameBuilder.h"
#include "src/endgame/EndGameController.h"
#include "src/endgame/EndGameCylinder.h"
#include "src/endgame/EndGameLetterBlock.h"
#include "src/endgame/EndGameOnBoarding.h"
#include "src/game/GameController.h"
#include "src/presentation/UiController.h"
#include "src/progression/PersistableStateController.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "tests/e2e/HeadlessGame.h"

#include <glm/geometric.hpp>
#include <gmock/gmock.h>
#include <map>

namespace lanes::testing {
namespace {

// The limit for each wait, in the driver's time. A stage that gets stuck then fails its test
// instead of hanging it.
constexpr float STAGE_TIMEOUT = 60;

// Looks the controller up on each call, so no test keeps a reference across a boot. The pointer is
// not checked, so a game must be running.
EndGameController& stage() {
    return *EndGameController::instance;
}

// Decodes to code points, because a block carries one letter and not one byte: "É" is two bytes in
// UTF-8 but counts once here.
std::u32string typedLetters(const std::vector<std::string>& words) {
    std::u32string letters;
    for (const std::string& word : words) {
        letters += engine::Utf8::decode(word);
    }
    return letters;
}

// Keeps the order of the blocks, so comparing the result with the typed letters checks their
// number and their order at once.
std::u32string lettersOf(const std::vector<engine::Ref<EndGameLetterBlock>>& blocks) {
    std::u32string letters;
    for (const auto& block : blocks) {
        letters += block->letter;
    }
    return letters;
}

class BonusStageTest : public HeadlessGame {
protected:
    // Answers every wall right; true when the player's finish started the bonus stage.
    bool playToAdvancingFinish() {
        startRace();
        playToFinish();
        // Returned, not asserted, so that the comparison of bots can skip a seed whose race does
        // not advance.
        return game().gameState == GameState::EndGame;
    }
    // The bot of `skill` steers the stage to its end.
    void steerStage(BotSkill skill, std::uint64_t seed) {
        BonusStageBot bot(driver(), BonusStageProfile::forSkill(skill), seed);
        // A failed assertion returns from this helper only; the calling test carries on with its
        // own checks.
        ASSERT_TRUE(bot.play());
    }
    std::string letterCounter() const { return UiController::instance->letterListText->text; }
    // A reference to the live state: a change made through it still needs Save to be stored.
    static PersistableState& record() { return PersistableStateController::Instance()->PersistableState(); }
};

TEST_F(BonusStageTest, AnAdvancingFinishLaysTheTypedLettersAsABridgeAndKeepsTheReachedMultiplier) {
    boot({.lettersAvailable = "S"});
    std::string counterAtStart;
    // No real count is negative, so -1 would show that stageStarted never fired.
    int blocksAtStart = -1;
    // Connected before the race, since the signal fires while playToAdvancingFinish runs. The
    // counter is read inside the handler because it soon counts down and would no longer show the
    // full number.
    stage().stageStarted.connect([&](int blocks) {
        blocksAtStart = blocks;
        counterAtStart = letterCounter();
    });
    ASSERT_TRUE(playToAdvancingFinish());
    const std::u32string typed = typedLetters(game().wordsTyped);
    // With no letters, the comparisons below would hold without proving anything.
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(blocksAtStart, static_cast<int>(typed.size()));
    EXPECT_EQ(counterAtStart, std::to_string(typed.size())) << "the counter starts from every letter";
    EXPECT_EQ(stage().letters(), typed);
    EXPECT_EQ(lettersOf(stage().letterBlocks()), typed) << "one block per typed letter, in typing order";
    EXPECT_EQ(record().endGamesStarted, 1);
    // The count must already be in the stored text now, before the stage has been played, and not
    // just in memory.
    EXPECT_THAT(engine::PlayerPrefs::getString(PersistableStateController::PERSISTABLE_STATE_KEY),
                ::testing::HasSubstr("\"endGamesStarted\":1"));
    EXPECT_TRUE(sent("endFlow:00001:1_BonusStart"));

    ASSERT_TRUE(driver().runFor(1.1f));
    EXPECT_EQ(letterCounter(), "0") << "and counts down to nothing as the stack fills";

    ASSERT_TRUE(driver().runUntil([] { return stage().isRunning(); }, STAGE_TIMEOUT));
    // Waits for three blocks because the loop below would pass without checking anything on an
    // empty list.
    ASSERT_TRUE(driver().runUntil([] { return stage().laidBlocks().size() >= 3; }, STAGE_TIMEOUT));
    const LevelBuilder& level = *LevelBuilder::instance;
    for (const auto& block : stage().laidBlocks()) {
        // Past the finish tile, wherever there is no tile under the feet.
        EXPECT_GT(block->transform().position().z, level.levelLength + level.unitSize / 2);
        // The count includes the tile at levelLength: with platformsAfterFinish at 1 the last tile
        // is centred there, with 3 it is two steps further on.
        const float lastTile =
            level.levelLength + level.step() * static_cast<float>(level.platformsAfterFinish - 1);
        // The 0.1 narrows the tile a little, so a block that begins right at its edge is not taken
        // for one lying on it.
        const bool onLastTile =
            std::abs(block->transform().position().z - lastTile) < level.unitSize / 2 - 0.1f;
        EXPECT_FALSE(onLastTile) << "no block where the lane's last tile is under the feet";
    }

    steerStage(BotSkill::Expert, 3);
    const std::u32string laid = lettersOf(stage().laidBlocks());
    // The stage may end with blocks left over, so only as many typed letters are compared as were
    // laid. If more were laid than typed, substr would come out shorter and the check would fail.
    EXPECT_EQ(laid, typed.substr(0, laid.size())) << "laid in typing order";
    // letterBlocks holds what is still to be laid, so empty means that the bridge was used up.
    if (stage().letterBlocks().empty() && !stage().isJumping()) {
        // Without a last jump, only a cylinder walked onto off the last block ends a stage whose
        // blocks ran out.
        EXPECT_NE(game().endGameOutcome.cylinder.get(), nullptr) << "the last jump follows the last block";
    }
    EXPECT_EQ(game().gameState, GameState::GameOver);
    EXPECT_TRUE(sent("roundCompleted:00001"));
    // Null when no cylinder was reached. The event is built from the pointer in both cases, and
    // the runner must stand on the cylinder or, without one, back where the stack began.
    const EndGameCylinder* reached = game().endGameOutcome.cylinder.get();
    EXPECT_TRUE(sent(EndGameController::platformReachedEvent(reached)));
    if (reached != nullptr) {
        EXPECT_EQ(game().endGameMultiplier(), reached->multiplier());
        EXPECT_NEAR(glm::distance(player().transform().position(), reached->transform().position()), 0, 1e-3f)
            << "the runner ends on the cylinder it reached";
    } else {
        EXPECT_NEAR(glm::distance(player().transform().position(), stage().letterBlockStackStartPosition()),
                    0, 1e-3f);
    }
    // Counts every typed letter, including blocks that were never laid.
    EXPECT_EQ(game().endGameOutcome.letterBlocks, static_cast<int>(typed.size()));
}

TEST_F(BonusStageTest, AJumpThatMissesEveryCylinderFallsAndIsBroughtBackToTheStack) {
    boot({.lettersAvailable = "S"});
    ASSERT_TRUE(playToAdvancingFinish());
    ASSERT_TRUE(driver().runUntil([] { return stage().isRunning(); }, STAGE_TIMEOUT));
    // Full left until the end: the run leaves the course's side.
    driver().holdKey(engine::KeyCode::LeftArrow);
    // The lowest height has to be gathered along the way: the runner is back at the stack when the
    // wait ends, so its final position shows nothing of the fall.
    float lowest = 0;
    ASSERT_TRUE(driver().runUntil(
        [&] {
            lowest = std::min(lowest, player().transform().position().y);
            return !stage().isStageInProgress();
        },
        STAGE_TIMEOUT));
    driver().releaseKey(engine::KeyCode::LeftArrow);
    EXPECT_TRUE(stage().isJumping());
    EXPECT_LE(lowest, EndGameController::FALL_LIMIT) << "it fell past every cylinder";
    EXPECT_NEAR(glm::distance(player().transform().position(), stage().letterBlockStackStartPosition()), 0,
                1e-3f);
    EXPECT_TRUE(sent("platformReached:NONE"));
    // A miss leaves the multiplier without a value, which is not the same as a multiplier of 0.
    EXPECT_FALSE(game().endGameMultiplier().has_value());
    EXPECT_EQ(game().gameState, GameState::GameOver);
}

TEST_F(BonusStageTest, TheSteeringHintShowsOnThePlayersFirstBonusStageOnly) {
    for (const bool seenBefore : {false, true}) {
        SCOPED_TRACE(seenBefore);
        boot({.lettersAvailable = "S"});
        if (seenBefore) {
            // Set after boot and before the finish, because the stage adds its own start to this
            // number and the hint depends on earlier ones.
            record().endGamesStarted = 1;
            PersistableStateController::Instance()->Save();
        }
        ASSERT_TRUE(playToAdvancingFinish());
        EXPECT_EQ(stage().endGameOnBoarding->gameObject().activeSelf(), !seenBefore);
    }
}

TEST_F(BonusStageTest, ARaceWithoutTypedWordsPlaysAStageWithoutBlocks) {
    boot({.lettersAvailable = "B"});
    BotProfile stuck = BotProfile::forSkill(BotSkill::Expert);
    // A certain blank at each wall keeps the bot from typing a word, so it has to get past the
    // walls with skips.
    stuck.blankChance = 1;
    stuck.blankSeconds = 0.2f;
    // Enough skips for the whole race; wordsTyped staying empty below confirms that no wall was
    // answered.
    record().skipBoostersAmount = 8;
    PersistableStateController::Instance()->Save();
    Bot bot(driver(), stuck, 3);
    ASSERT_EQ(bot.startRace(), Bot::Outcome::Finished);
    ASSERT_EQ(bot.playRace(), Bot::Outcome::Finished);
    ASSERT_TRUE(game().wordsTyped.empty());
    ASSERT_EQ(game().gameState, GameState::EndGame) << "skipping every wall still advances";
    EXPECT_TRUE(stage().letterBlocks().empty());
    // No bot steers here. With no blocks to lay, the runner reaches its last jump unaided and the
    // wait only lets time pass.
    ASSERT_TRUE(driver().runUntil([] { return !stage().isStageInProgress(); }, STAGE_TIMEOUT));
    EXPECT_TRUE(stage().laidBlocks().empty());
    EXPECT_TRUE(stage().isJumping());
    EXPECT_EQ(game().gameState, GameState::GameOver);
    EXPECT_TRUE(sent(EndGameController::platformReachedEvent(game().endGameOutcome.cylinder.get())));
    EXPECT_EQ(game().endGameOutcome.letterBlocks, 0);
}

TEST_F(BonusStageTest, AnExpertBotReachesHigherCylindersThanANovice) {
    // Reading a missing key from a map creates it as 0, so the comparisons at the end work even
    // for a skill that never missed.
    std::map<BotSkill, int> total;
    std::map<BotSkill, int> misses;
    for (BotSkill skill : {BotSkill::Novice, BotSkill::Expert}) {
        // Both skills get the same five seeds, for the race as well as the bot, so the difference
        // comes from how the stage is steered.
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            boot({.seed = seed, .lettersAvailable = "S"});
            // A race that does not advance has no stage, so it counts neither as a score nor as a
            // miss.
            if (!playToAdvancingFinish()) {
                continue;
            }
            steerStage(skill, seed);
            const std::optional<int> multiplier = game().endGameMultiplier();
            // A miss adds 0 to the total and 1 to the misses, so it lowers the skill's result in
            // both comparisons.
            total[skill] += multiplier.value_or(0);
            misses[skill] += multiplier ? 0 : 1;
        }
    }
    // The totals must differ, so the test also fails if no race advanced and both are 0. Misses
    // may be equal, since neither bot has to miss.
    EXPECT_GT(total[BotSkill::Expert], total[BotSkill::Novice]);
    EXPECT_LE(misses[BotSkill::Expert], misses[BotSkill::Novice]);
}

} // namespace
} // namespace lanes::testing
