/*
 * Plays races on a headless game with a bot, and compares what the bot reports with the game's own
 * state. The race tests keep one order: boot the game, build the bot on the driver, hook its
 * callbacks, then call startRace and, once that has finished, playRace. The callbacks write into
 * locals by reference, so those locals must live as long as the bot may run. Walls and words are
 * read between the two calls, as the measure for what follows. The last two tests differ: one
 * calls the slip function with no race, the other hands a finished race to a second driver.
 */
#include "src/app/Bot.h"

#include "src/game/GameController.h"
#include "src/progression/PersistableStateController.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"
#include "src/services/NorvikVideoStatus.h"
#include "src/words/DatabaseController.h"
#include "src/words/StringCompare.h"
#include "tests/e2e/HeadlessGame.h"

#include <algorithm>
#include <cctype>

namespace lanes::testing {
namespace {

// A bot that never slips, so that a test knows what it will do at each wall.
BotProfile steadyProfile() {
    // All else stays as Expert has it; only the three chances of going wrong are cleared. Tests
    // that need a stuck bot start from this profile and raise blankChance again.
    BotProfile profile = BotProfile::forSkill(BotSkill::Expert);
    profile.typoChance = 0;
    profile.wrongWordChance = 0;
    profile.blankChance = 0;
    return profile;
}

std::string reducedUpper(const std::string& text) {
    std::string reduced = StringCompare::RemoveSpecialCharacters(text);
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    std::transform(reduced.begin(), reduced.end(), reduced.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return reduced;
}

} // namespace

TEST_F(HeadlessGame, EveryBotSkillPlaysARaceToTheFinishThroughTheInputPathsAlone) {
    // The game is booted anew with the same seed for each skill, so the bot's profile is what
    // differs between the rounds.
    for (BotSkill skill : {BotSkill::Novice, BotSkill::Average, BotSkill::Expert}) {
        SCOPED_TRACE(static_cast<int>(skill));
        boot({.seed = 11, .lettersAvailable = "BCMPST"});
        Bot bot(driver(), BotProfile::forSkill(skill), 5);
        std::vector<BotAnswer> answers;
        int skips = 0;
        bot.onAnswer = [&](const BotAnswer& answer) { answers.push_back(answer); };
        bot.onSkip = [&](int, SkipKind) { ++skips; };

        ASSERT_EQ(bot.startRace(), Bot::Outcome::Finished);
        const std::size_t walls = game().categories.size();
        ASSERT_EQ(bot.playRace(), Bot::Outcome::Finished);
        EXPECT_GT(player().finalPosition, 0);

        // A rejected answer leaves the wall shut, so it must not count as a passage. With 5 walls,
        // one rejected answer, 4 good ones and one skip, passed is 4 and 4 + 1 gives 5.
        const auto passed = std::count_if(answers.begin(), answers.end(), [](const BotAnswer& answer) {
            return answer.verdict != AnswerVerdict::Rejected;
        });
        EXPECT_EQ(static_cast<std::size_t>(passed + skips), walls)
            << "each wall opened by one answer or skip";
        // Neither skips nor rejected answers may add a typed word.
        EXPECT_EQ(game().wordsTyped.size(), static_cast<std::size_t>(passed));
        for (const BotAnswer& answer : answers) {
            // Accepted allows a difference in case, as "tiger" for "Tiger"; a word that still
            // differs after the reduction must be reported as Corrected.
            if (answer.verdict == AnswerVerdict::Accepted) {
                EXPECT_EQ(reducedUpper(answer.accepted), reducedUpper(answer.typed));
            }
            if (answer.verdict == AnswerVerdict::Corrected) {
                EXPECT_NE(reducedUpper(answer.accepted), reducedUpper(answer.typed));
            }
        }
    }
}

TEST_F(HeadlessGame, TheBotTypesAnswersThatComeToMindNeverTheRareOnes) {
    // Every category of the fixture has one rare answer beginning with B, which no person would think of.
    const std::vector<std::string> rare = {"BANDICOOT", "BISTRE", "BOPHUTHATSWANA",
                                           "BIGNAY",    "BOWYER", "BOSSABALL"};
    for (const std::uint64_t seed : {3u, 7u, 11u}) {
        SCOPED_TRACE(seed);
        boot({.seed = seed, .lettersAvailable = "B"});
        Bot bot(driver(), steadyProfile(), 5);
        std::vector<BotAnswer> answers;
        bot.onAnswer = [&](const BotAnswer& answer) { answers.push_back(answer); };
        ASSERT_EQ(bot.startRace(), Bot::Outcome::Finished);
        // The words shown on the walls are checked too, before the bot types anything.
        for (const std::string& word : game().words) {
            EXPECT_EQ(std::count(rare.begin(), rare.end(), reducedUpper(word)), 0)
                << word << " shown on a wall";
        }
        ASSERT_EQ(bot.playRace(), Bot::Outcome::Finished);
        // With no answers the loop below would pass without checking a thing.
        ASSERT_FALSE(answers.empty());
        for (const BotAnswer& answer : answers) {
            EXPECT_EQ(std::count(rare.begin(), rare.end(), reducedUpper(answer.typed)), 0) << answer.typed;
        }
    }
}

TEST_F(HeadlessGame, ABotStuckAtItsWallsSpendsItsSkipBoosterAndThenWatchesVideos) {
    boot({.lettersAvailable = "B"});
    // The booster goes into the record after boot and before startRace, so the race begins with
    // exactly one.
    PersistableStateController::Instance()->PersistableState().skipBoostersAmount = 1;
    PersistableStateController::Instance()->Save();
    BotProfile stuck = steadyProfile();
    // A chance of 1 blanks the bot at every wall, so it has to skip and never types, as the empty
    // wordsTyped at the end confirms.
    stuck.blankChance = 1;
    stuck.blankSeconds = 1;
    Bot bot(driver(), stuck, 3);
    std::vector<SkipKind> skips;
    bot.onSkip = [&](int, SkipKind kind) { skips.push_back(kind); };

    ASSERT_EQ(bot.startRace(), Bot::Outcome::Finished);
    const std::size_t walls = game().categories.size();
    ASSERT_EQ(bot.playRace(), Bot::Outcome::Finished);

    // Stops the test on a mismatch before the list is indexed. With 4 walls the expected order is
    // one Booster and then three Videos, which makes 3 video shows.
    ASSERT_EQ(skips.size(), walls);
    EXPECT_EQ(skips.front(), SkipKind::Booster);
    EXPECT_TRUE(
        std::all_of(skips.begin() + 1, skips.end(), [](SkipKind kind) { return kind == SkipKind::Video; }));
    EXPECT_EQ(ads().videoShows(), static_cast<int>(walls) - 1);
    EXPECT_EQ(PersistableStateController::Instance()->PersistableState().skipBoostersAmount, 0);
    EXPECT_TRUE(sent("skipBoostersUsed:00001"));
    EXPECT_TRUE(sent("wallSkipped:01:01"));
    EXPECT_TRUE(sent("wallSkipped:01:02"));
    EXPECT_TRUE(game().wordsTyped.empty());
}

TEST_F(HeadlessGame, ACancelledSkipVideoLeavesTheBotAtItsWallToAnswerIt) {
    boot({.lettersAvailable = "C"});
    // The script ends in a cancel, so the video earns no passage and the wall stays shut.
    ads().setVideoScript({NorvikVideoStatus::SHOW, NorvikVideoStatus::CLOSE, NorvikVideoStatus::CANCEL});
    BotProfile stuck = steadyProfile();
    stuck.blankChance = 1;
    stuck.blankSeconds = 1;
    Bot bot(driver(), stuck, 4);
    int skips = 0;
    int answers = 0;
    // Fires for the attempt, even though the cancelled video opens nothing.
    bot.onSkip = [&](int, SkipKind kind) {
        EXPECT_EQ(kind, SkipKind::Video) << "no boosters in a fresh record";
        ++skips;
    };
    bot.onAnswer = [&](const BotAnswer& answer) {
        EXPECT_EQ(answer.verdict, AnswerVerdict::Accepted);
        ++answers;
    };
    // The skip offer's button takes the selection from the answer field; a person then taps the
    // field to type again.
    bot.onStall = [](const std::string& waitedFor) { ADD_FAILURE() << "the bot waited for " << waitedFor; };

    ASSERT_EQ(bot.startRace(), Bot::Outcome::Finished);
    const int walls = static_cast<int>(game().categories.size());
    ASSERT_EQ(bot.playRace(), Bot::Outcome::Finished);
    // Skips and answers each equal the number of walls here, whereas in the full race above the
    // two add up to it.
    EXPECT_EQ(skips, walls);
    EXPECT_EQ(answers, walls) << "every wall was answered after its video was cancelled";
    // The booster and video test expects this same event; a cancelled video must not send it.
    EXPECT_FALSE(sent("wallSkipped:01:01"));
}

TEST_F(HeadlessGame, OnTheLetterCircleTheBotSwipesEachWallsWordAndItIsAccepted) {
    boot({.lettersAvailable = "CMPST", .intPreferences = {{"DEBUG_inputType", 1}}});
    Bot bot(driver(), steadyProfile(), 9);
    std::vector<BotAnswer> answers;
    bot.onAnswer = [&](const BotAnswer& answer) { answers.push_back(answer); };

    ASSERT_EQ(bot.startRace(), Bot::Outcome::Finished);
    // A copy, so the comparison uses the words as they stood before the race was played.
    const std::vector<std::string> words = game().words;
    ASSERT_EQ(bot.playRace(), Bot::Outcome::Finished);

    // Must hold before the loop, which uses one index for both lists: answer i belongs to word i.
    ASSERT_EQ(answers.size(), words.size());
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].typed, words[i]) << "the circle lays out the wall's own word";
        EXPECT_EQ(answers[i].verdict, AnswerVerdict::Accepted);
    }
}

TEST_F(HeadlessGame, ABotSlipIsOneLetterOffAndStaysWithinTheCorrection) {
    boot();
    Bot bot(driver(), steadyProfile(), 21);
    for (const std::string word : {"Strawberry", "Tiger", "Peru", "Ice cream"}) {
        // Called directly, withTypo slips even though the profile's typoChance is 0.
        const std::string slipped = bot.withTypo(word);
        EXPECT_NE(slipped, word);
        EXPECT_EQ(slipped.front(), word.front()) << "the first letter decides the candidates";
        // One edit is an added, dropped or changed letter or a swap of two neighbours: "Tiger" to
        // "Tigre" is a distance of 1.
        EXPECT_EQ(StringCompare::DamerauLevenshteinDistance(word, slipped, 1), 1);
    }
    EXPECT_EQ(bot.withTypo("Cat"), "Cat") << "three letters are never corrected, so no slip";
}

// The autoplay's --frames may run out anywhere, the results screen too: there the bot used to press
// the claim button for ever, each press queued and never applied, until the process had eaten
// gigabytes.
TEST_F(HeadlessGame, ABotWhoseFramesRunOutOnTheResultsScreenStopsThere) {
    boot({.seed = 11, .lettersAvailable = "BCMPST"});
    Bot bot(driver(), steadyProfile(), 5);
    ASSERT_EQ(bot.startRace(), Bot::Outcome::Finished);
    ASSERT_EQ(bot.playRace(), Bot::Outcome::Finished);
    ASSERT_TRUE(driver().runUntil(
        [this] {
            // The condition also acts: it dismisses this offer whenever it can be clicked, and
            // runs on until the press is applied, so that the check below sees the screen after
            // it.
            if (GameDriver::isClickable("NoThanksButton")) {
                driver().clickButton("NoThanksButton");
                driver().runUntilInputApplied();
            }
            return game().resultsShown() &&
                   (GameDriver::isClickable("ClaimButton") || GameDriver::isClickable("ContinueButton"));
        },
        RACE_TIMEOUT))
        << "the results screen did not come up";

    // The frame limit reached: a driver that runs no more frames.
    GameDriver spent(platform(), 0);
    // The second bot takes over the same platform at the results screen, but through the driver
    // that has no frames left.
    Bot late(spent, steadyProfile(), 5);
    AfterResults next = AfterResults::NextRound;
    EXPECT_EQ(late.playResults(next), Bot::Outcome::Stopped);
    // No frame was run, so the bot gave up at the limit itself.
    EXPECT_EQ(spent.framesRun(), 0);
}

} // namespace lanes::testing
