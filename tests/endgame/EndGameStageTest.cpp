/*
 * Plays the bonus stage from its start to its end and checks the hand-over. The runner picks up
 * the stack of letter blocks, starts running under the controller, and lays a block wherever the
 * ground is missing; without blocks it jumps once. A cylinder reached with blocks in hand is noted
 * and the run goes on, unless it is the last one; with none left, reaching a cylinder ends the
 * stage, and a miss brings the runner back to where the stack stood. Tests move cylinders out of
 * the way or into the lane to choose between these endings, or report a cylinder to the controller
 * directly.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Utf8.h"
#include "src/endgame/LetterBlockStack.h"
#include "tests/endgame/EndGameFixture.h"

#include <gmock/gmock.h>

namespace lanes::testing {
namespace {

using ::testing::ElementsAre;

class EndGameStageTest : public EndGameFixture {
protected:
    // Ends the cylinders' rise at once (they stand where they rose to) so that a test can move them.
    EndGameCylinder& settled(int index) {
        EndGameCylinder& cylinder = *courseBuilder->endGameCylinders()[static_cast<std::size_t>(index)];
        cylinder.stopAllCoroutines();
        engine::Vec3 place = cylinder.transform().localPosition();
        place.y = 0; // the course stands level with the track
        cylinder.transform().setLocalPosition(place);
        // A cylinder stopped before its turn to rise is still hidden, so it has to be shown by
        // hand.
        cylinder.visualPivot->setActive(true);
        return cylinder;
    }
    // Moves every cylinder of the course far to the side, so that the run misses them all.
    void moveCylindersAside() {
        for (int i = 0; i < static_cast<int>(courseBuilder->endGameCylinders().size()); ++i) {
            EndGameCylinder& cylinder = settled(i);
            cylinder.transform().setLocalPosition(cylinder.transform().localPosition() +
                                                  engine::Vec3(100, 0, 0));
        }
    }
    // Puts cylinder `index` straight ahead of the player's lane.
    EndGameCylinder& putCylinderAhead(int index) {
        // Only x changes, so the cylinder keeps its distance along the course; tests that need it
        // nearer or farther set z afterwards.
        EndGameCylinder& cylinder = settled(index);
        engine::Vec3 place = cylinder.transform().localPosition();
        place.x = playerLane->position().x;
        cylinder.transform().setLocalPosition(place);
        return cylinder;
    }
    // Negative while the runner has not yet come to the start of the course.
    float playerDistanceFromTrackEnd() const { return player->transform().position().z - courseStart(); }
};

TEST_F(EndGameStageTest, TheStackHoldsOneLabelledBlockPerTypedLetterInTypingOrder) {
    startStage({"Pear", "Fig"});
    ASSERT_EQ(controller->letterBlocks().size(), 7u);
    EXPECT_EQ(engine::Utf8::encode(controller->letters()), "PearFig");
    for (std::size_t i = 0; i < controller->letterBlocks().size(); ++i) {
        const EndGameLetterBlock& block = *controller->letterBlocks()[i];
        EXPECT_EQ(block.letterLabel->text, engine::Utf8::encode(controller->letters()[i]));
        EXPECT_NEAR(block.transform().localPosition().y, 0.1f * static_cast<float>(i), 1e-5f);
        EXPECT_FALSE(block.blockCollider->enabled()) << "blocks in the stack carry nothing";
    }
    const engine::Vec3 stack = controller->letterBlockStack()->transform().localPosition();
    // The stack waits two tiles before the end of the lanes, so the runner meets it while still on
    // solid ground.
    EXPECT_FLOAT_EQ(stack.z, builder->levelLength +
                                 builder->step() * static_cast<float>(builder->platformsAfterFinish - 2));
    // The position is kept in world space because the stack later leaves the lane for the runner,
    // and a missed jump still has to return to this spot.
    EXPECT_EQ(controller->letterBlockStackStartPosition(),
              controller->letterBlockStack()->transform().position());
}

TEST_F(EndGameStageTest, LettersBeyondAsciiEachMakeOneBlock) {
    startStage({"Öl", "Été"});
    // Two letters and three letters make five blocks; counting UTF-8 bytes would give eight, since
    // each accented letter takes two.
    EXPECT_EQ(controller->letterBlocks().size(), 5u);
    EXPECT_EQ(controller->letterBlocks()[0]->letterLabel->text, "Ö");
}

TEST_F(EndGameStageTest, TheStartCountsTheStageInTheRecordAndReportsTheBonusStep) {
    record().endGamesStarted = 4;
    startStage({"Plum"});
    EXPECT_EQ(record().endGamesStarted, 5);
    EXPECT_THAT(engine::PlayerPrefs::getString(PersistableStateController::PERSISTABLE_STATE_KEY),
                ::testing::HasSubstr("\"endGamesStarted\":5"))
        << "saved at once";
    EXPECT_THAT(endFlowSteps, ElementsAre("1_BonusStart"));
}

TEST_F(EndGameStageTest, TheRunnerPicksUpTheStackAndSpeedsUpThenSteeringStartsAtTheEndTrigger) {
    startStage({"Lime"});
    EXPECT_FALSE(controller->isRunning());
    // The pick-up shows as a change of parent: until then the stack hangs under the player's lane.
    ASSERT_TRUE(
        runUntil([&] { return controller->letterBlockStack()->transform().parent() != playerLane; }, 3));
    EXPECT_FLOAT_EQ(player->movementSpeed, 6);
    EXPECT_TRUE(player->characterAnimator->getBool("IsCarrying"));
    // With its collider off, the carried stack cannot set off the pick-up a second time.
    EXPECT_FALSE(controller->letterBlockStack()->stackCollider->enabled());
    ASSERT_TRUE(runUntil([&] { return controller->isRunning(); }, 3));
    EXPECT_EQ(controller->laidBlocks().size(), 0u) << "the last tile is still ground";
}

TEST_F(EndGameStageTest, BlocksAreLaidInTypingOrderOnlyWhereTheGroundIsMissing) {
    startStage({"Melon", "Kiwi"});
    moveCylindersAside();
    ASSERT_TRUE(runUntil([&] { return controller->isRunning(); }, 3));
    ASSERT_TRUE(runUntil([&] { return !controller->laidBlocks().empty(); }, 3));
    // The first block goes down at the very edge of the last tile.
    const float firstLaid = controller->laidBlocks().front()->transform().position().z;
    // The ground of the last tile stops one unit after courseStart() - step(), short of
    // courseStart() itself, so the bridge has to begin there.
    EXPECT_NEAR(firstLaid, courseStart() - builder->step() + 1, 0.25f);
    ASSERT_TRUE(runUntil([&] { return controller->letterBlocks().empty(); }, 10));
    EXPECT_EQ(laidLetters(), "MelonKiwi");
    for (const auto& block : controller->laidBlocks()) {
        EXPECT_TRUE(block->blockCollider->enabled());
        EXPECT_NEAR(block->transform().position().y, -0.05f, 1e-4f) << "its top is level with the feet";
        // Laid blocks belong to the lane and not to the runner, so they stay where they were put
        // while it runs on.
        EXPECT_EQ(block->transform().parent(), playerLane);
    }
    // Laid end to end: every block reaches the next one.
    for (std::size_t i = 1; i < controller->laidBlocks().size(); ++i) {
        const float gap = controller->laidBlocks()[i]->transform().position().z -
                          controller->laidBlocks()[i - 1]->transform().position().z;
        EXPECT_GT(gap, 0);
        // Centres less than one block length apart leave no hole for the runner to fall through.
        EXPECT_LT(gap, data.blockSize.z);
    }
}

TEST_F(EndGameStageTest, WithoutAPressTheRunnerRunsStraightAhead) {
    startStage({"Grape"});
    moveCylindersAside();
    ASSERT_TRUE(runUntil([&] { return controller->letterBlocks().empty(); }, 10));
    // 0.5 is the middle of the steering range, where 0 is full left and 1 is full right.
    EXPECT_FLOAT_EQ(controller->inputT(), 0.5f);
    EXPECT_NEAR(player->transform().position().x, playerLane->position().x, 1e-4f);
}

TEST_F(EndGameStageTest, RunningOutOfBlocksStartsTheLastJumpThenAMissFallsBackToTheStack) {
    startStage({"Fig"});
    moveCylindersAside();
    ASSERT_TRUE(runUntil([&] { return controller->isJumping(); }, 10));
    // One block for each letter of "Fig": the jump comes only after the third has been laid.
    EXPECT_EQ(controller->laidBlocks().size(), 3u);
    EXPECT_EQ(triggers(*player, "Jump"), 1);
    EXPECT_TRUE(player->characterRigidbody->freezeRotation());
    // Up first at 14 units per second, slowing down.
    frames(6, FRAME);
    EXPECT_GT(player->transform().position().y, 0.9f);
    // Passing the fall limit does not end the stage yet. The runner is first carried back to the
    // stack, and the stage ends on arrival.
    ASSERT_TRUE(
        runUntil([&] { return player->transform().position().y <= EndGameController::FALL_LIMIT; }, 5));
    EXPECT_FALSE(stageEnded());
    // The arc brings it back through the air, above the straight line.
    float highest = -100;
    // The height is sampled inside the condition, as runUntil tests it again and again, so the top
    // of the arc is caught and not just the end point.
    ASSERT_TRUE(runUntil(
        [&] {
            highest = std::max(highest, player->transform().position().y);
            return stageEnded();
        },
        2));
    EXPECT_GT(highest, 0.5f);
    EXPECT_EQ(player->transform().position(), controller->letterBlockStackStartPosition());
    EXPECT_TRUE(player->characterRigidbody->isKinematic);
    EXPECT_EQ(countOf("platformReached:NONE"), 1);
    EXPECT_EQ(triggers(*player, "StopFalling"), 1);
    EXPECT_FALSE(player->isMoving());
    // A miss hands over an outcome without a multiplier, but the letters used are still counted.
    EXPECT_FALSE(outcome->multiplier().has_value());
    EXPECT_EQ(outcome->letterBlocks, 3);
    EXPECT_FALSE(controller->isRunning());
}

TEST_F(EndGameStageTest, ASecondStopDoesNothing) {
    startStage({"Date"});
    ASSERT_TRUE(runUntil([&] { return controller->isRunning(); }, 3));
    EndGameCylinder& last = *courseBuilder->getLastCylinder();
    // This call ends the stage by itself, so the two calls after it meet a finished stage. Neither
    // may signal the end or send the event again, and the half second lets a late repeat show up.
    controller->SetFarthestReachedCylinder(last);
    ASSERT_EQ(stagesEnded, 1);
    controller->stopEndGame();
    controller->SetFarthestReachedCylinder(last);
    runFor(0.5f);
    EXPECT_EQ(stagesEnded, 1);
    EXPECT_EQ(countOf("platformReached:x10"), 1);
}

TEST_F(EndGameStageTest, ReachingTheLastCylinderWithBlocksLeftEndsTheStageAtOnce) {
    startStage({"Apricot", "Banana"});
    ASSERT_TRUE(runUntil([&] { return controller->isRunning(); }, 3));
    // Makes sure that the last cylinder ends the stage here, and not an empty stack.
    ASSERT_FALSE(controller->letterBlocks().empty());
    EndGameCylinder& last = *courseBuilder->getLastCylinder();
    controller->SetFarthestReachedCylinder(last);
    EXPECT_TRUE(stageEnded());
    EXPECT_EQ(countOf("platformReached:x10"), 1);
    EXPECT_EQ(outcome->multiplier(), 10);
    EXPECT_EQ(player->transform().position(), last.transform().position());
}

TEST_F(EndGameStageTest, ANearerCylinderWithBlocksLeftIsRecordedAndTheRunGoesOn) {
    startStage({"Apricot", "Banana"});
    ASSERT_TRUE(runUntil([&] { return controller->isRunning(); }, 3));
    EndGameCylinder& second = *courseBuilder->endGameCylinders()[1];
    controller->SetFarthestReachedCylinder(second);
    EXPECT_FALSE(stageEnded());
    // Noted but not final: with letters in hand the runner may still get farther, so the next
    // cylinder simply takes this one's place.
    EXPECT_EQ(controller->farthestReachedCylinder(), &second);
    EndGameCylinder& third = *courseBuilder->endGameCylinders()[2];
    controller->SetFarthestReachedCylinder(third);
    EXPECT_EQ(controller->farthestReachedCylinder(), &third) << "the next cylinder replaces the multiplier";
    EXPECT_FALSE(stageEnded());
}

TEST_F(EndGameStageTest, RunningOntoACylinderWithBlocksLeftLaysNoBlockOnIt) {
    // 29 letters, enough to bridge the way to the first cylinder and still have blocks in hand on
    // top of it.
    startStage({"Watermelon", "Strawberry", "Pineapple"});
    ASSERT_TRUE(runUntil([&] { return controller->isRunning(); }, 3));
    EndGameCylinder& first = putCylinderAhead(0);
    const float centre = first.transform().position().z;
    const float radius = data.cylinderRadius;
    // The laid blocks are counted 0.2 units inside the near edge and again 0.3 units before the
    // far edge. An equal count means that the top was taken as ground all the way across.
    ASSERT_TRUE(runUntil([&] { return player->transform().position().z > centre - radius + 0.2f; }, 10));
    EXPECT_EQ(controller->farthestReachedCylinder(), &first);
    EXPECT_FALSE(stageEnded());
    const std::size_t laid = controller->laidBlocks().size();
    // Standing on the cylinder's top is ground.
    ASSERT_TRUE(runUntil([&] { return player->transform().position().z > centre + radius - 0.3f; }, 10));
    EXPECT_EQ(controller->laidBlocks().size(), laid);
    EXPECT_FALSE(stageEnded());
}

TEST_F(EndGameStageTest, TheLastJumpOntoACylinderEndsTheStageWithItsMultiplier) {
    startStage({"Fig"});
    EndGameCylinder& first = putCylinderAhead(0);
    // Close enough to reach in the jump after three blocks.
    engine::Vec3 place = first.transform().localPosition();
    // The cylinder was built 5 units into the course; at 6 it lies beyond the three blocks but
    // within the jump.
    place.z = courseStart() + 6;
    first.transform().setLocalPosition(place);
    ASSERT_TRUE(runUntil([&] { return stageEnded(); }, 12));
    EXPECT_TRUE(controller->isJumping());
    EXPECT_EQ(outcome->multiplier(), 2);
    // The event pads the multiplier to two digits, so 2 is reported as x02 and 10 as x10.
    EXPECT_EQ(countOf("platformReached:x02"), 1);
    EXPECT_EQ(player->transform().position(), first.transform().position());
    EXPECT_EQ(triggers(*player, "StopFalling"), 1);
}

TEST_F(EndGameStageTest, ARaceWithoutTypedWordsJumpsAtTheFirstStepWithoutGround) {
    startStage({});
    moveCylindersAside();
    // No words means no blocks, so the first gap goes straight to the jump with nothing laid
    // before it.
    EXPECT_TRUE(controller->letterBlocks().empty());
    ASSERT_TRUE(runUntil([&] { return controller->isJumping(); }, 10));
    EXPECT_TRUE(controller->laidBlocks().empty());
    // The tile ends at -step() + 1 on this scale, which leaves half a unit for the step in which
    // the gap is noticed.
    EXPECT_LT(playerDistanceFromTrackEnd(), -builder->step() + 1.5f) << "the jump starts at the tile's edge";
    ASSERT_TRUE(runUntil([&] { return stageEnded(); }, 5));
    EXPECT_EQ(countOf("platformReached:NONE"), 1);
    EXPECT_EQ(outcome->letterBlocks, 0);
}

TEST_F(EndGameStageTest, ARemovedCylinderCountsAsNone) {
    startStage({"Lime"});
    ASSERT_TRUE(runUntil([&] { return controller->isRunning(); }, 3));
    controller->SetFarthestReachedCylinder(*courseBuilder->getLastCylinder());
    ASSERT_EQ(outcome->multiplier(), 10);
    builder->clearLevel();
    frame(FRAME);
    EXPECT_EQ(controller->farthestReachedCylinder(), nullptr);
    // The same outcome gave 10 before the level was cleared, so the multiplier is looked up from
    // the cylinder when asked for and not stored as a number. Read it before the course is
    // removed.
    EXPECT_FALSE(outcome->multiplier().has_value());
}

TEST_F(EndGameStageTest, OnlyTheStagesRunnerTouchesTheCourse) {
    startStage({"Lime"});
    Character& other = racer(playerLane);
    // The last cylinder is the strictest choice: the stage's own runner would end the stage by
    // reaching it.
    other.transform().setPosition(courseBuilder->getLastCylinder()->transform().position());
    runFor(0.5f);
    EXPECT_EQ(controller->farthestReachedCylinder(), nullptr);
    EXPECT_FALSE(stageEnded());
}

} // namespace
} // namespace lanes::testing

namespace lanes::testing {
namespace {

TEST_F(EndGameFixture, GroundSwitchedOffUnderTheRunnerCountsAsMissingAtTheNextStep) {
    startStage({"Melon"});
    ASSERT_TRUE(runUntil([&] { return controller->isRunning(); }, 3));
    // Two more frames without a block show that the runner still has ground, so the block counted
    // at the end comes from the change made below.
    frames(2, FRAME);
    ASSERT_TRUE(controller->laidBlocks().empty());
    const engine::Transform& body = player->transform();
    // Starts one unit above the feet and looks straight down, so the ray does not begin inside the
    // ground it is meant to find.
    const auto hit = engine::Physics::raycast(body.position() + body.up(), -body.up());
    ASSERT_TRUE(hit.has_value()) << "the runner stands on its lane's last tile";
    // The tile stays in place and only its collider goes, so the ground has to be looked for anew
    // at each step; relying on what was found earlier would lay no block.
    hit->collider->setEnabled(false);
    frames(2, FRAME);
    EXPECT_EQ(controller->laidBlocks().size(), 1u);
}

} // namespace

TEST_F(EndGameStageTest, WalkingOntoACylinderOffTheLastBlockEndsTheStageThereWithoutAJump) {
    startStage({"Fig"});
    EndGameCylinder& first = putCylinderAhead(0);
    // Its edge just past the third block: the runner steps from the bridge onto the cylinder.
    engine::Vec3 place = first.transform().localPosition();
    // Adding the radius puts the near edge, not the centre, 1.2 units into the course.
    place.z = courseStart() + 1.2f + data.cylinderRadius;
    first.transform().setLocalPosition(place);
    ASSERT_TRUE(runUntil([&] { return stageEnded(); }, 12));
    EXPECT_EQ(controller->laidBlocks().size(), 3u);
    // The empty stack is what makes this first cylinder final; with a letter left the run would
    // have gone on over it.
    EXPECT_TRUE(controller->letterBlocks().empty());
    EXPECT_FALSE(controller->isJumping()) << "there was ground under the feet until the cylinder";
    EXPECT_EQ(triggers(*player, "Jump"), 0);
    EXPECT_EQ(outcome->multiplier(), 2);
    EXPECT_EQ(countOf("platformReached:x02"), 1);
    EXPECT_EQ(player->transform().position(), first.transform().position());
}

} // namespace lanes::testing
