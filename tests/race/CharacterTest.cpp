/*
 * Drives racers through simulated frames and checks what their speed, animator, particles, marker
 * and finishing place look like afterwards. Most tests get a racer from the fixture, call
 * startMoving(), let time pass with runFor() or runUntil(), and then read the racer's fields. A
 * racer made with nullptr has no lane, while tests that need walls build a lane first and hand it
 * over. Animator triggers are compared as running counts, so a second stop at a wall expects 2 and
 * not 1. Tests of the finish and of the end poses set the place directly, except the one that runs
 * five racers to a real line.
 */
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "src/race/FinishLine.h"
#include "src/race/PlatformWall.h"
#include "tests/race/CharacterFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace lanes::testing {
namespace {

class CharacterTest : public CharacterFixture {};

struct BoostCase {
    int bonus;          // letters of the accepted word minus one
    float boostSeconds; // 0: no boost at all
};

class CharacterBoostTest : public CharacterFixture, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(CharacterBoostTest, AWordsBoostStartsAtOneAndFadesLinearlyOverItsLetterCountMinusOne) {
    const BoostCase boost = GetParam();
    // For a bonus of 6 the boost must read about 0.5 after 3 seconds and exactly 0 after 6.05.
    Character& character = racer(nullptr);
    character.addSpeedBoost(boost.bonus);
    if (boost.boostSeconds == 0) {
        // Half a second of frames would expose a boost that only starts on a later frame.
        runFor(0.5f);
        EXPECT_EQ(character.speedBoost, 0);
        EXPECT_FALSE(character.speedParticles->isPlaying());
        return;
    }
    EXPECT_TRUE(character.speedParticles->isPlaying());
    runFor(boost.boostSeconds / 2);
    // The shortest boost here lasts two seconds and loses 0.5 each second, so a tolerance of 0.02
    // leaves room for 0.04 seconds of frame rounding.
    EXPECT_NEAR(character.speedBoost, 0.5f, 0.02f);
    // The extra 0.05 seconds carry the run past the end of the fade, because the next check wants
    // exactly 0 and not a small remainder.
    runFor(boost.boostSeconds / 2 + 0.05f);
    EXPECT_EQ(character.speedBoost, 0);
    EXPECT_FALSE(character.speedParticles->isEmitting());
}

// The seconds equal the bonus from 2 upwards, but a bonus of 1 gives nothing. The pair 1 and 2
// therefore pins the threshold, and 6 shows that the duration keeps growing with the word.
INSTANTIATE_TEST_SUITE_P(WordLengths, CharacterBoostTest,
                         ::testing::Values(BoostCase{1, 0},   // two letters
                                           BoostCase{0, 0},   // one letter
                                           BoostCase{2, 2},   // three letters
                                           BoostCase{6, 6})); // seven letters

TEST_F(CharacterTest, ABoostedRacerRunsTheExtraDistanceOfTheFadingBoost) {
    Character& boosted = racer(nullptr);
    // Both racers run for the same time, so their base speed cancels out and the difference in z
    // is the boost's distance alone.
    Character& plain = racer(nullptr);
    boosted.startMoving();
    plain.startMoving();
    boosted.addSpeedBoost(4);
    // One second longer than the boost, so that the whole fade is counted.
    runFor(5);
    // +1 fading linearly to 0 over 4 seconds adds half of 4 units.
    EXPECT_NEAR(boosted.transform().position().z - plain.transform().position().z, 2.0f, 0.1f);
}

TEST_F(CharacterTest, ANewBoostReplacesTheOneStillFadingAndTheParticlesRunOnWithoutAGap) {
    Character& character = racer(nullptr);
    character.addSpeedBoost(4);
    runFor(1);
    // One second into the first boost its value is about 0.75; the new one starts again at 1 and
    // lasts 2 seconds.
    character.addSpeedBoost(2);
    runFor(1);
    EXPECT_NEAR(character.speedBoost, 0.5f, 0.02f);
    EXPECT_TRUE(character.speedParticles->isEmitting());
    // This makes 3.05 seconds in all, which is where the two boosts differ: the new one is over,
    // while the first would still read about 0.24.
    runFor(1.05f);
    EXPECT_EQ(character.speedBoost, 0);
    EXPECT_FALSE(character.speedParticles->isEmitting());
    // The replaced boost would have run until 4 seconds; it writes nothing any more.
    runFor(1.5f);
    EXPECT_EQ(character.speedBoost, 0);
}

TEST_F(CharacterTest, ClearingTheBoostStopsItsSpeedItsParticlesAndItsRoutine) {
    Character& character = racer(nullptr);
    character.addSpeedBoost(5);
    runFor(1);
    character.clearSpeedBoost();
    EXPECT_EQ(character.speedBoost, 0);
    EXPECT_FALSE(character.speedParticles->isEmitting());
    // A routine that survived the clearing would write again in this second; a five-second boost
    // stands at 0.6 after two seconds.
    runFor(1);
    EXPECT_EQ(character.speedBoost, 0);
}

TEST_F(CharacterTest, WithoutBoostARacerCovers98UnitsIn24AndAHalfSeconds) {
    // Progress is measured against this length, so position 98 gives progress 1. The distance over
    // the time, 98 / 24.5, fixes the base speed at 4 units a second.
    builder->levelLength = 98;
    Character& character = racer(nullptr);
    character.startMoving();
    runFor(24.5f);
    EXPECT_NEAR(character.transform().position().z, 98.0f, 0.05f);
    EXPECT_NEAR(character.currentProgress(), 1.0f, 0.001f);
    EXPECT_NEAR(character.positionIndicator->rectTransform->anchoredPosition().x, TRACK_WIDTH, 0.5f);
}

TEST_F(CharacterTest, TheMarkerOfARacerPastTheLineStaysAtTheEndOfTheBar) {
    builder->levelLength = 10;
    Character& character = racer(nullptr);
    character.startMoving();
    // At 4 units a second the racer gets to about z = 16 on a track of 10. The plain ratio would
    // be 1.6, so progress has to be capped at 1 for the marker to stay on the bar.
    runFor(4);
    EXPECT_GT(character.transform().position().z, 10.0f);
    EXPECT_EQ(character.currentProgress(), 1.0f);
    EXPECT_FLOAT_EQ(character.positionIndicator->rectTransform->anchoredPosition().x, TRACK_WIDTH);
}

TEST_F(CharacterTest, AWallStopsItsRacerUntilItIsCompletedAndTheGatesOpen) {
    engine::Transform& lane = builder->buildPlatform(0, engine::Color::white(), categories(2), 'B', words(2));
    Character& character = racer(&lane);
    character.startMoving();
    // Stopping is the sign that the wall was reached; the 30 is a limit that ends the wait if the
    // racer never stops. Both this and the next check are assertions, since the wall is
    // dereferenced right after them.
    ASSERT_TRUE(runUntil([&] { return !character.isMoving(); }, 30));
    ASSERT_TRUE(character.currentWall);
    // Taken now because wallCompleted() empties currentWall, and the wall's own side of the link
    // is still checked after that.
    PlatformWall& wall = *character.currentWall;
    EXPECT_EQ(wall.guessingCharacter.get(), &character);
    EXPECT_EQ(triggers(character, "Think"), 1);
    EXPECT_FALSE(character.characterAnimator->getBool("IsMoving"));

    const float stoppedAt = character.transform().position().z;
    runFor(2);
    EXPECT_FLOAT_EQ(character.transform().position().z, stoppedAt);

    character.wallCompleted();
    EXPECT_TRUE(character.isMoving());
    EXPECT_FALSE(character.currentWall);
    EXPECT_FALSE(wall.guessingCharacter);
    EXPECT_EQ(triggers(character, "Cheer"), 1);
    EXPECT_EQ(idleStyle(character), 0);
    // The racer runs through the opening gates on to the next wall.
    ASSERT_TRUE(runUntil([&] { return !character.isMoving(); }, 30));
    // The distance shows that it stopped at another wall and was not caught again by the one it
    // had just completed.
    EXPECT_GT(character.transform().position().z, stoppedAt + 1);
    EXPECT_EQ(triggers(character, "Think"), 2);
}

TEST_F(CharacterTest, ThePlayersMarkerGoesAtTheFirstWallAndWallsCountInTheRecordAndAnalytics) {
    engine::Transform& lane = builder->buildPlatform(0, engine::Color::white(), categories(2), 'B', words(2));
    Character& player = racer(&lane, true);
    EXPECT_TRUE(player.userIndicator->activeSelf());
    player.startMoving();
    ASSERT_TRUE(runUntil([&] { return !player.isMoving(); }, 30));
    EXPECT_FALSE(player.userIndicator->activeSelf());

    player.wallCompleted();
    EXPECT_EQ(record().wallsCompleted, 1);
    ASSERT_TRUE(runUntil([&] { return !player.isMoving(); }, 30));
    player.wallCompleted();
    EXPECT_EQ(record().wallsCompleted, 2);
    EXPECT_FALSE(player.userIndicator->activeSelf());

    // Only the texts sent to this one backend are searched. The helper below tests for presence,
    // so neither their order nor their number is checked.
    const std::vector<std::string> texts = analytics->textsOf(AnalyticsBackends::GAME_ANALYTICS);
    const auto has = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(has("categoryShown:tag1:B"));
    EXPECT_TRUE(has("wallCompleted:01:01"));
    // The totals in these texts begin at 00000 and reach 00001 with the second wall, whereas the
    // wall number in wallCompleted begins at 01.
    EXPECT_TRUE(has("totalWallsCompleted:00000"));
    EXPECT_TRUE(has("categoryShown:tag2:B"));
    EXPECT_TRUE(has("wallCompleted:01:02"));
    EXPECT_TRUE(has("totalWallsCompleted:00001"));
}

TEST_F(CharacterTest, PositionsFollowTheOrderInWhichRacersTouchTheOneFinishLine) {
    // Five lanes without walls; the racers differ only in speed, so the fastest touches first.
    tournament.advancingPerRound = {3};
    std::vector<Character*> racers;
    for (int lane = 0; lane < 5; ++lane) {
        engine::Transform& root = builder->buildPlatform(lane, engine::Color::white(), {}, 'B', {});
        Character& character = racer(&root);
        // Multiplying by 3 modulo 5 gives lanes 0 to 4 the speeds 4, 7, 5, 8 and 6. All differ, so
        // there are no ties, and the finishing order is lanes 3, 1, 4, 2, 0, which cannot be
        // mistaken for lane order.
        character.setMovementSpeed(4.0f + static_cast<float>((lane * 3) % 5));
        character.startMoving();
        racers.push_back(&character);
    }
    FinishLine& line = builder->addFinishLine(5);
    // A final position of 0 means not finished yet, so this runs until the slowest racer has its
    // place.
    ASSERT_TRUE(runUntil(
        [&] {
            return std::all_of(racers.begin(), racers.end(),
                               [](Character* c) { return c->finalPosition > 0; });
        },
        60));
    EXPECT_EQ(line.playersCrossedFinish, 5);
    for (Character* character : racers) {
        // The expected place comes from the speeds alone: the racer at speed 7 has one faster
        // racer, so it must be second. The strict comparison keeps a racer from counting itself.
        const int fasterRacers =
            static_cast<int>(std::count_if(racers.begin(), racers.end(), [&](Character* other) {
                return other->movementSpeed > character->movementSpeed;
            }));
        EXPECT_EQ(character->finalPosition, fasterRacers + 1);
        // Three of five advance: the fourth and fifth lose and stop on the spot.
        const bool advances = character->finalPosition <= 3;
        EXPECT_EQ(triggers(*character, advances ? "Celebrate" : "Loser"), 1);
        EXPECT_EQ(idleStyle(*character), advances ? 2 : 3);
        // Racers that advance have stopped by now too, unlike the player, who runs on after an
        // advancing finish.
        EXPECT_FALSE(character->isMoving());
    }
}

struct PlayerFinishCase {
    int position;
    bool advances; // three of five advance in the fixture's first round
};

class CharacterPlayerFinishTest : public CharacterFixture,
                                  public ::testing::WithParamInterface<PlayerFinishCase> {};

TEST_P(CharacterPlayerFinishTest, TheLastAdvancingPlaceRunsOnIntoTheBonusStageAndOneLaterStopsEliminated) {
    const PlayerFinishCase c = GetParam();
    Character& player = racer(nullptr, true);
    player.startMoving();
    // Half a second into this boost its value would still be about 0.875, so the zero checked
    // below can only come from the finish.
    player.addSpeedBoost(4);
    runFor(0.5f);
    // The place is handed over directly, so no finish line or other racers are needed.
    player.crossedFinishLine(c.position);

    // An assertion, because the next two checks read through playerFinish.
    ASSERT_TRUE(tournament.playerFinish) << "the game flow hears the player's finish";
    EXPECT_EQ(tournament.playerFinish->position, c.position);
    EXPECT_EQ(tournament.playerFinish->advances, c.advances);
    EXPECT_EQ(player.finalPosition, c.position);
    EXPECT_EQ(player.isMoving(), c.advances);
    EXPECT_EQ(triggers(player, "Loser"), c.advances ? 0 : 1);
    EXPECT_EQ(triggers(player, "Celebrate"), 0) << "the player celebrates after the bonus stage";
    EXPECT_EQ(idleStyle(player), c.advances ? 0 : 3);
    EXPECT_EQ(player.speedBoost, 0) << "the finish ends a running boost";
    EXPECT_FALSE(player.speedParticles->isEmitting());
}

// Places 3 and 4 lie on either side of the cut, and 1 and 5 are the ends of the field.
INSTANTIATE_TEST_SUITE_P(Places, CharacterPlayerFinishTest,
                         ::testing::Values(PlayerFinishCase{1, true}, PlayerFinishCase{3, true},
                                           PlayerFinishCase{4, false}, PlayerFinishCase{5, false}));

TEST_F(CharacterTest, ASkinSwapReplacesTheModelAndCarriesTheRunningStyle) {
    Character& character = racer(nullptr);
    // A plain pointer to the old model, as characterModel will refer to the new one after the
    // swap. It may be read only until the frame() below, which ends with the old model gone.
    engine::GameObject* first = character.characterModel.get();
    // Set on the racer and not on the animator, so the new model's animator can have the 3 only if
    // the swap passes it on.
    character.runningStyle = 3;
    character.setCharacterModel(*SkinModels::model("Fox"));
    ASSERT_TRUE(character.characterModel);
    EXPECT_EQ(character.characterModel->name(), "Fox");
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(character.characterAnimator->getInteger("RunningStyle"), 3);
    EXPECT_EQ(idleStyle(character), 0);
    frame();
    // The old model is gone at the frame's end; only the new one is left under the racer.
    int models = 0;
    for (engine::Transform* child : character.transform().children()) {
        // The racer can have children that are not models; the Animator is what identifies a model
        // here.
        models += child->gameObject().getComponent<engine::Animator>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(models, 1);
}

TEST_F(CharacterTest, AModelWithoutAnAnimatorStillRunsAndStops) {
    Character& character = racer(nullptr);
    // The template builds a bare object, so the racer ends up with an empty characterAnimator.
    // Each call below must work without one, and the racer must still cover its 4 units in a
    // second.
    character.setCharacterModel(CharacterModelTemplate(
        "Plain", engine::Template<engine::GameObject>([](engine::Transform* parent) -> engine::GameObject& {
            return engine::GameObject::create("Plain", parent);
        })));
    EXPECT_FALSE(character.characterAnimator);
    character.getReadyToRun();
    character.startMoving();
    runFor(1);
    EXPECT_NEAR(character.transform().position().z, 4.0f, 0.05f);
    character.setIsMoving(false);
    EXPECT_FALSE(character.isMoving());
}

TEST_F(CharacterTest, TheCountdownReadiesAndTheStartRunsWithTheIdleStyles) {
    Character& character = racer(nullptr);
    character.getReadyToRun();
    // Idle style 1 is the ready pose, and starting must set it back to 0. The other tests expect 2
    // for a celebrating racer, 3 for a loser and 4 for the tournament's winner.
    EXPECT_EQ(idleStyle(character), 1);
    character.startMoving();
    EXPECT_EQ(idleStyle(character), 0);
    EXPECT_TRUE(character.characterAnimator->getBool("IsMoving"));
}

TEST_F(CharacterTest, AHeldObjectSitsInTheRightHandMovedByItsOffset) {
    Character& character = racer(nullptr);
    engine::GameObject& block = engine::GameObject::create("Block");
    character.holdObject(block.transform(), {0, 0, 0.5f});
    engine::Transform* hand = character.characterModel->transform().find(Character::RIGHT_HAND_BONE_PATH);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(block.transform().parent(), hand);
    // The offset is given along the hand's own axes, so it is turned by the hand's rotation before
    // it is added to the hand's world position.
    const engine::Vec3 expected = hand->position() + hand->rotation() * engine::Vec3(0, 0, 0.5f);
    EXPECT_NEAR(glm::distance(block.transform().position(), expected), 0, 1e-4f);
    EXPECT_TRUE(character.characterAnimator->getBool("IsCarrying"));
    EXPECT_EQ(character.characterAnimator->getInteger("RunningStyle"), 1);

    // The jump has to end the carrying pose by itself; nothing here releases the block first.
    character.jump();
    EXPECT_FALSE(character.characterAnimator->getBool("IsCarrying"));
    EXPECT_EQ(triggers(character, "Jump"), 1);
    character.stopJump();
    EXPECT_EQ(triggers(character, "StopFalling"), 1);
}

struct EndGamePoseCase {
    int finalPosition;
    int roundNumber; // the second round is the last
    int idleStyle;
    const char* trigger; // nullptr: none
};

class CharacterEndGamePoseTest : public CharacterFixture,
                                 public ::testing::WithParamInterface<EndGamePoseCase> {};

TEST_P(CharacterEndGamePoseTest, TheBonusStageEndsInThePoseOfTheRacesResult) {
    const EndGamePoseCase pose = GetParam();
    // The same place can mean different poses in different rounds, so the round is set along with
    // the position.
    tournament.currentRoundNumber = pose.roundNumber;
    Character& character = racer(nullptr);
    // Written directly instead of crossing a line, so the counts below hold only the triggers
    // fired by finishedEndGame().
    character.finalPosition = pose.finalPosition;
    character.startMoving();
    character.finishedEndGame();
    EXPECT_EQ(idleStyle(character), pose.idleStyle);
    EXPECT_FALSE(character.isMoving());
    EXPECT_FALSE(character.nameText->gameObject().activeSelf());
    EXPECT_FALSE(character.characterAnimator->getBool("IsCarrying"));
    // Both triggers are counted in each case, so a wrong one that fires beside the right one is
    // noticed. Without an expected trigger both counts must be 0.
    for (const char* trigger : {"Celebrate", "Loser"}) {
        // The null test has to come first, since a std::string must not be built from a null
        // pointer.
        const bool expected = pose.trigger != nullptr && std::string(pose.trigger) == trigger;
        EXPECT_EQ(triggers(character, trigger), expected ? 1 : 0) << trigger;
    }
}

INSTANTIATE_TEST_SUITE_P(Results, CharacterEndGamePoseTest,
                         ::testing::Values(EndGamePoseCase{4, 1, 3, "Loser"},     // 3 of 5 advance
                                           EndGamePoseCase{3, 1, 2, "Celebrate"}, // not the last round
                                           EndGamePoseCase{1, 2, 4, nullptr}));   // the tournament won

} // namespace
} // namespace lanes::testing
