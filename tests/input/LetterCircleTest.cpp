/*
 * Drives the letter circle through swipes and disc events, and checks the typed word, the selected
 * discs, the lines between them and the shuffle. Most tests first call reachWall, which brings up
 * a circle of six discs; the others call initialize with a word of their own. Input arrives in two
 * ways: press and enter act on a disc directly, while swipe and queued pointer steps need frames
 * to run before their effect can be read. discPlaces and discAngles turn the discs' transforms
 * into values that can be compared before and after an action.
 */
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/text/Utf8.h"
#include "tests/input/LetterCircleFixture.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>

namespace lanes::testing {
namespace {

using ::testing::ElementsAre;

class LetterCircleTest : public LetterCircleFixture {
protected:
    std::vector<engine::Vec3> discPlaces() const {
        std::vector<engine::Vec3> places;
        for (const auto& letter : circle->circleLetters) {
            places.push_back(letter->transform().position());
        }
        return places;
    }
    // Each disc's angle about the centre, counter-clockwise from straight above, in degrees.
    std::vector<float> discAngles() const {
        std::vector<float> angles;
        for (const auto& letter : circle->circleLetters) {
            const engine::Vec3 at = letter->transform().localPosition();
            // Negating x makes the angle grow to the left: a disc straight above gives atan2(0, r)
            // = 0, and one at the far left, (-r, 0), gives atan2(r, 0) = 90.
            float degrees = std::atan2(-at.x, at.y) * engine::Mathf::Rad2Deg;
            // atan2 returns -180 to 180, so the right half is shifted up: -90 becomes 270. The
            // small margin keeps a top disc that rounding puts just below zero from being reported
            // as almost 360.
            angles.push_back(degrees < -0.01f ? degrees + 360 : degrees);
        }
        return angles;
    }
};

// Takes WithParamInterface rather than TestWithParam, because the fixture already brings in the
// gtest Test base and a second one would make it ambiguous.
class LetterCircleLayoutTest : public LetterCircleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LetterCircleLayoutTest, AWordOfNLettersGivesNDiscsAtEqualAnglesFromStraightAbove) {
    const std::string word = GetParam();
    const auto n = static_cast<int>(engine::Utf8::length(word));
    circle->initialize(word);
    ASSERT_EQ(static_cast<int>(circle->circleLetters.size()), n);
    const std::vector<float> angles = discAngles();
    for (int i = 0; i < n; ++i) {
        // For BANANA n is 6, so the discs are expected at 0, 60, 120, 180, 240 and 300 degrees, in
        // the order of circleLetters.
        EXPECT_NEAR(angles[static_cast<std::size_t>(i)],
                    360.0f / static_cast<float>(n) * static_cast<float>(i), 0.01f);
        EXPECT_NEAR(
            glm::length(circle->circleLetters[static_cast<std::size_t>(i)]->transform().localPosition()), 300,
            0.01f);
    }
    const float diameter = InputLetterCircle::discDiameter(LetterCirclePrefab::CONTAINER_SIZE, n);
    EXPECT_FLOAT_EQ(circle->circleLetters[0]->circleImage->rectTransform().sizeDelta().x, diameter);
}

INSTANTIATE_TEST_SUITE_P(Words, LetterCircleLayoutTest, ::testing::Values("FIG", "BANANA", "BLACKCURRANT"));

TEST_F(LetterCircleTest, TwelveLettersMakeDiscsAtMostAHundredAndFortyFiveWide) {
    // 1884.9557 is the circumference of the ring of radius 300. Twelve letters share it as
    // thirteen parts, about 144.997 each, which leaves one disc's width to be spread as gaps.
    EXPECT_NEAR(InputLetterCircle::discDiameter(900, 12), 1884.9557f / 13, 0.01f);
    EXPECT_LT(InputLetterCircle::discDiameter(900, 12), 145.01f);
    EXPECT_FLOAT_EQ(InputLetterCircle::discDiameter(700, 3), 100) << "a narrow container caps the size";
}

TEST_F(LetterCircleTest, TheCircleTakesThePlayersRacerColourAndShowsIt) {
    reachWall();
    EXPECT_EQ(circle->selectedColor, PLAYER_COLOR);
    EXPECT_TRUE(circle->circleContainer->gameObject().activeInHierarchy());
    EXPECT_EQ(circle->circleLetters.size(), 6u);
}

TEST_F(LetterCircleTest, ASwipeCollectsTheLettersInOrderWithALineBetweenDiscsAndOneFollowingTheFinger) {
    reachWall();
    std::vector<CircleLetter*> over = discs(U"BAN");
    ASSERT_EQ(over.size(), 3u);
    std::vector<engine::Vec2> path;
    for (CircleLetter* letter : over) {
        // Each disc's point is queued three times, so the finger rests there for several steps.
        // With three letters and the final point beside the last disc, the path has ten points.
        path.insert(path.end(), 3, onScreen(*letter));
    }
    path.push_back(onScreen(*over.back()) + engine::Vec2(20, 0));
    // Everything but the lift.
    engine::Input::queueStep({engine::InputEvent::pointerDown(0, path.front())});
    for (std::size_t i = 1; i < path.size(); ++i) {
        engine::Input::queueStep({engine::InputEvent::pointerMove(0, path[i])});
    }
    // One frame more than there are queued steps, so the last move has been handled before the
    // checks.
    frames(static_cast<int>(path.size()) + 1, FRAME);

    EXPECT_EQ(circle->currentWord, "BAN");
    EXPECT_EQ(wall->displayedInputText->text, "BAN");
    EXPECT_EQ(circle->lines.size(), 3u) << "two pinned between discs, one following the finger";
    ASSERT_TRUE(circle->selectedLine);
    EXPECT_EQ(circle->selectedLine->color, PLAYER_COLOR);
    EXPECT_EQ(circle->selectedLine->transform().getSiblingIndex(), 1) << "drawn behind the discs";
    EXPECT_TRUE(over[0]->isSelected && over[1]->isSelected && over[2]->isSelected);
}

TEST_F(LetterCircleTest, AnAcceptedSwipeRemovesTheWholeCircle) {
    reachWall();
    swipe(discs(U"BANANA"));
    EXPECT_THAT(game->wordsTyped, ElementsAre("BANANA"));
    EXPECT_TRUE(circle->circleLetters.empty());
    EXPECT_TRUE(circle->lines.empty());
    EXPECT_FALSE(circle->circleContainer->gameObject().activeSelf());
    EXPECT_FALSE(circle->enabled());
}

TEST_F(LetterCircleTest, ARejectedSwipeClearsTheSelectionAndKeepsTheDiscsInPlace) {
    reachWall();
    const std::vector<engine::Vec3> before = discPlaces();
    swipe(discs(U"NAB"));
    EXPECT_TRUE(game->wordsTyped.empty());
    EXPECT_EQ(circle->circleLetters.size(), 6u);
    // Compared exactly, without a tolerance: a rejected word must not move a disc even slightly.
    EXPECT_EQ(discPlaces(), before);
    EXPECT_TRUE(circle->selectedLetters.empty());
    EXPECT_TRUE(circle->lines.empty());
    EXPECT_FALSE(circle->selectedLine);
    for (const auto& letter : circle->circleLetters) {
        EXPECT_FALSE(letter->isSelected);
        EXPECT_EQ(letter->circleImage->color, letter->transparentColor);
    }
}

TEST_F(LetterCircleTest, SlidingBackOntoThePreviousDiscTakesTheLastLetterBack) {
    reachWall();
    std::vector<CircleLetter*> over = discs(U"BAN");
    press(*over[0]);
    enter(*over[1]);
    enter(*over[2]);
    // While unselected discs remain there is one line per selected letter: B-A and A-N are pinned
    // and the third follows the finger. Taking N back therefore leaves two.
    ASSERT_EQ(circle->lines.size(), 3u);
    enter(*over[1]);
    EXPECT_EQ(circle->currentWord, "BA");
    EXPECT_FALSE(over[2]->isSelected);
    EXPECT_EQ(circle->lines.size(), 2u);
    EXPECT_EQ(circle->selectedLine, circle->lines.back());
    enter(*over[0]);
    EXPECT_EQ(circle->currentWord, "B");
    enter(*over[0]);
    EXPECT_EQ(circle->currentWord, "B") << "the only selected disc is not taken back";
}

TEST_F(LetterCircleTest, EnteringAnEarlierDiscOtherThanThePreviousOneChangesNothing) {
    reachWall();
    std::vector<CircleLetter*> over = discs(U"BANA");
    press(*over[0]);
    enter(*over[1]);
    enter(*over[2]);
    enter(*over[3]);
    // The last letter is over[3], so just over[2] would count as sliding back. over[0] is already
    // selected and can't be added again either, and the word stays as it is.
    enter(*over[0]);
    EXPECT_EQ(circle->currentWord, "BANA");
}

TEST_F(LetterCircleTest, SelectingEveryDiscLeavesNoFollowingLineUntilTheFingerSlidesBack) {
    circle->initialize("FIG");
    std::vector<CircleLetter*> all = discs(U"FIG");
    press(*all[0]);
    enter(*all[1]);
    enter(*all[2]);
    // With all three discs selected there is nothing left to reach, so just the pinned lines F-I
    // and I-G exist.
    EXPECT_FALSE(circle->selectedLine);
    EXPECT_EQ(circle->lines.size(), 2u);
    // Taking G back frees the I-G line, which becomes the following line instead of being removed
    // and replaced. The count stays at two although a letter fewer is selected.
    enter(*all[1]);
    EXPECT_EQ(circle->lines.size(), 2u) << "the last line is kept";
    EXPECT_EQ(circle->selectedLine, circle->lines.back()) << "and follows the finger again";
}

TEST_F(LetterCircleTest, EnteringADiscWithNothingSelectedSelectsNothing) {
    reachWall();
    enter(*circle->circleLetters[0]);
    EXPECT_TRUE(circle->selectedLetters.empty());
}

TEST_F(LetterCircleTest, ASpaceIsADiscMarkedAsABlankThatAddsASpace) {
    circle->initialize("ICE TEA");
    CircleLetter* space = disc(U' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->letterText->text, "\u2423") << "the open box that marks a space, not an empty disc";
    CircleLetter* i = disc(U'I');
    press(*i);
    enter(*space);
    // The label shows the open box, but the word receives a real space, so the mark must not be
    // read back as the letter.
    EXPECT_EQ(circle->currentWord, "I ");
}

TEST_F(LetterCircleTest, TheRingPulsesOnSelectionAndFadesAfterwards) {
    reachWall();
    CircleLetter& letter = *circle->circleLetters[0];
    press(letter);
    EXPECT_EQ(letter.circleEdge->color, PLAYER_COLOR);
    // Long enough for the pulse to have ended: the ring is left at its enlarged scale and fully
    // transparent, not shrunk back.
    runFor(0.35f);
    EXPECT_FLOAT_EQ(letter.circleEdge->transform().localScale().x, CircleLetter::PULSE_SCALE);
    EXPECT_EQ(letter.circleEdge->color, letter.transparentColor);
    EXPECT_EQ(letter.circleImage->color, PLAYER_COLOR) << "the fill stays marked";
}

TEST_F(LetterCircleTest, TwoFingersOnTheScreenAreIgnoredUntilOneIsLifted) {
    reachWall();
    std::vector<CircleLetter*> over = discs(U"BA");
    const engine::Vec2 elsewhere{10, 10};
    engine::Input::queueStep({engine::InputEvent::pointerDown(0, onScreen(*over[0]))});
    engine::Input::queueStep({engine::InputEvent::pointerMove(0, onScreen(*over[1]))});
    engine::Input::queueStep({engine::InputEvent::pointerDown(1, elsewhere)});
    engine::Input::queueStep({engine::InputEvent::pointerUp(0, onScreen(*over[1]))});
    // Finger 0 selects B and A and lifts while finger 1 is still down. Six frames cover the four
    // queued steps.
    frames(6, FRAME);
    EXPECT_EQ(circle->currentWord, "BA") << "the lift of one of two fingers submits nothing";
    EXPECT_EQ(circle->selectedLetters.size(), 2u);
    engine::Input::queueStep({engine::InputEvent::pointerUp(1, elsewhere)});
    frames(2, FRAME);
    EXPECT_TRUE(circle->selectedLetters.empty()) << "the last finger's lift submits";
}

TEST_F(LetterCircleTest, ALiftAwayFromAnyWallDoesNothingAtAll) {
    // Set up by hand instead of through reachWall, so that the circle takes input while no wall is
    // there to receive the word.
    circle->initialize("FIG");
    circle->setEnabled(true);
    std::vector<CircleLetter*> over = discs(U"FI");
    swipe(over);
    EXPECT_EQ(circle->currentWord, "FI") << "with no wall to answer, the selection stays";
    EXPECT_TRUE(over[0]->isSelected);
}

TEST_F(LetterCircleTest, ALiftWithNothingSelectedSubmitsNothing) {
    reachWall();
    engine::Input::queuePress({5, 5});
    frames(3, FRAME);
    EXPECT_TRUE(game->wordsTyped.empty());
    EXPECT_EQ(wall->displayedInputText->text, "");
    EXPECT_EQ(circle->circleLetters.size(), 6u);
}

TEST_F(LetterCircleTest, AShuffleMovesTheDiscsAmongTheirPlacesAndASecondWithinItsTimeDoesNothing) {
    reachWall();
    // A fixed seed keeps the shuffle repeatable. A random order could happen to be the old one,
    // and the check that the discs moved would then fail now and then.
    engine::Random::initState(9);
    const std::vector<engine::Vec3> before = discPlaces();
    circle->randomizeLetters();
    EXPECT_FALSE(circle->randomizeAllowed);
    // 0.2 seconds falls inside the 0.3 second lock. The 0.15 seconds run after the second call
    // bring the total to 0.35, just past the end of the first shuffle.
    runFor(0.2f);
    // Locked: had it started, the discs would now head for their half-way points.
    circle->randomizeLetters();
    runFor(0.15f);
    const std::vector<engine::Vec3> after = discPlaces();
    EXPECT_NE(after, before);
    for (const engine::Vec3& place : after) {
        const bool onAPlace = std::any_of(before.begin(), before.end(), [&](const engine::Vec3& p) {
            return glm::distance(p, place) < 0.01f;
        });
        EXPECT_TRUE(onAPlace) << "every disc ends on one of the old places";
    }
    EXPECT_TRUE(circle->randomizeAllowed) << "unlocked 0.3 seconds after the shuffle";
}

} // namespace
} // namespace lanes::testing
