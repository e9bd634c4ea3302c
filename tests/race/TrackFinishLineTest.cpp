/*
 * Moves racers across the finish line by hand and reads the positions it gives out, the confetti
 * it starts and the letter counts for the result cards. A racer is created short of the line, a
 * few frames let the physics register it there, and cross then puts it on the line. The letter
 * counts need no crossing; the player's are read through the RaceContext that TestTournament
 * connects.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleSystem.h"
#include "src/race/Character.h"
#include "src/race/FinishLine.h"
#include "tests/race/TestTournament.h"
#include "tests/race/TrackFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace lanes::testing {
namespace {

// Five opponents' lanes with the finish line across them; racers are bare bodies that the test
// moves by hand, so only the line decides their positions.
class TrackFinishLineTest : public TrackFixture {
protected:
    // The lanes come first because addFinishLine takes its place from the track length they set.
    void SetUp() override {
        TrackFixture::SetUp();
        buildLanes(5, 4);
        line = &builder->addFinishLine(5);
        frame();
    }

    // The body starts 6 units short of the line, well clear of its collider, which reaches 1 unit
    // to either side. Without the tag and the capsule the line would have nothing to recognise or
    // touch.
    Character& racer(int lane, bool isUser = false) {
        engine::GameObject& body = engine::GameObject::create("Racer " + std::to_string(lane));
        body.setTag("Character");
        body.transform().setPosition(
            {static_cast<float>(lane) * builder->laneStep(), 0, builder->levelLength - 6});
        auto& capsule = body.addComponent<engine::CapsuleCollider>();
        capsule.center = {0, 1, 0};
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        auto& character = body.addComponent<Character>();
        character.capsuleCollider = &capsule;
        character.isUser = isUser;
        return character;
    }

    // Puts the racer on the finish tile and lets the physics see it.
    void cross(Character& character) {
        engine::Vec3 at = character.transform().position();
        // Only z changes, so the racer stays in its lane.
        character.transform().setPosition({at.x, at.y, builder->levelLength});
        frames(2);
    }

    FinishLine* line = nullptr;
};

// The crossing order, lanes 3, 0 and 4, differs from both lane order and nearness, so positions
// cannot come out right by lane number alone.
TEST_F(TrackFinishLineTest, PositionsFollowTheOrderInWhichRacersTouchTheLine) {
    Character& first = racer(3);
    Character& second = racer(0);
    Character& third = racer(4);
    Character& last = racer(1);
    frames(2);
    EXPECT_EQ(line->playersCrossedFinish, 0);

    cross(first);
    cross(second);
    cross(third);
    EXPECT_EQ(first.finalPosition, 1);
    EXPECT_EQ(second.finalPosition, 2);
    EXPECT_EQ(third.finalPosition, 3);
    // Zero stands for a racer that has not finished.
    EXPECT_EQ(last.finalPosition, 0);
    EXPECT_EQ(line->playersCrossedFinish, 3);

    // Running on past the line and back never hands out a second position.
    first.transform().translate({0, 0, 10});
    frames(2);
    cross(first);
    cross(last);
    EXPECT_EQ(first.finalPosition, 1);
    // Fourth and not fifth: the repeated crossing before it used up no position.
    EXPECT_EQ(last.finalPosition, 4);
}

TEST_F(TrackFinishLineTest, ARacerWithTwoTaggedCollidersTakesOnePosition) {
    Character& bulky = racer(2);
    engine::GameObject& backpack = engine::GameObject::create("Backpack", &bulky.transform());
    backpack.setTag("Character");
    // A second tagged collider inside the same racer, so one crossing touches the line twice.
    backpack.addComponent<engine::BoxCollider>().center = {0, 1, -0.3f};
    Character& next = racer(3);
    frames(2);

    cross(bulky);
    cross(next);
    EXPECT_EQ(bulky.finalPosition, 1);
    // Would be 3 if each collider had been counted.
    EXPECT_EQ(next.finalPosition, 2);
}

TEST_F(TrackFinishLineTest, ThePlayerCrossingSetsOffTheConfetti) {
    Character& opponent = racer(0);
    frames(2);
    cross(opponent);
    EXPECT_FALSE(line->leftParticles->isPlaying()) << "opponents finish quietly";

    Character& player = racer(2, true);
    frames(2);
    cross(player);
    EXPECT_TRUE(line->leftParticles->isPlaying());
    EXPECT_TRUE(line->rightParticles->isPlaying());
}

TEST_F(TrackFinishLineTest, ResultCardsCountThePlayersLettersAndMakeUpTheOpponents) {
    TestTournament tournament;
    tournament.connect();
    // Set after connect, which works because the context's callbacks read the tournament's fields
    // when they are called.
    tournament.wordsTyped = {"BANANA", "BREAD BOX", "B-52"};
    Character& player = racer(2, true);
    EXPECT_EQ(FinishLine::letterCountFor(player, 4), 6 + 9 + 4) << "spaces and signs count";

    Character& opponent = racer(0);
    int lowest = 1000;
    int highest = 0;
    for (int i = 0; i < 2000; ++i) {
        int letters = FinishLine::letterCountFor(opponent, 4);
        lowest = std::min(lowest, letters);
        highest = std::max(highest, letters);
    }
    // Four walls at three letters each make 12. Eight each would make 32, which is left out, so
    // the highest is 31; 2000 draws are plenty to meet both ends.
    EXPECT_EQ(lowest, 12);
    EXPECT_EQ(highest, 31) << "eight letters per wall is never reached";
}

} // namespace
} // namespace lanes::testing
