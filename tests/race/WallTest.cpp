/*
 * Runs a word wall frame by frame and checks how it reacts to answers: which it accepts, how it
 * flashes and shakes at the ones it turns down, and how its screen fades once it opens. A test
 * first brings a character to the wall with reachWall, since answers given before that are
 * ignored. It then calls validate directly or sends text and Return through the input queue, and
 * steps frames so that shakes, fades and gates can advance. The fixture's made-up category accepts
 * words without any data, while useRealCategory switches to one that would need the database.
 * Objects that the wall destroys are held in Ref handles, which turn false once the object is
 * gone.
 */
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "src/race/PlatformElement.h"
#include "tests/race/WallFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace lanes::testing {
namespace {

// Adds to the fixture the helpers that more than one test here needs: a camera in front of the
// wall, typed answers and the fade's alpha and length.
class WallTest : public WallFixture {
protected:
    // The camera's wall view: the player stopped at the trigger, the camera close in front of its eyes.
    static engine::Camera& wallViewCamera() {
        engine::GameObject& cameraObject = engine::GameObject::create("Main Camera");
        // The tag marks this as the scene's main camera. The out-of-sight tests move this camera
        // and expect the wall to notice, so it has to exist before the wall opens.
        cameraObject.setTag(engine::Camera::MAIN_CAMERA_TAG);
        engine::Camera& camera = cameraObject.addComponent<engine::Camera>();
        camera.fieldOfView = 88;
        cameraObject.transform().setPosition({0, 0.75f, -1.73f});
        return camera;
    }

    // The player types `text` into the field and presses Return.
    void typeAnswer(const std::string& text) {
        // The field must already have the focus, so reachWall comes first. Two frames let the text
        // land in the field before Return is queued, and the last frame handles the key, after
        // which an accepted answer has opened the wall.
        engine::Input::queueText(text);
        frames(2, FRAME);
        engine::Input::queueKeyPress(engine::KeyCode::Return);
        frame(FRAME);
    }

    // Reads the alpha that canvas groups give the screen's object. The screen is destroyed at the
    // end of its fade, so callers assert that their Ref is still set before they dereference it.
    static float screenAlpha(const engine::Canvas& screen) {
        return engine::CanvasGroup::alphaFor(screen.gameObject());
    }

    // The added 0.5 makes the cast round to the nearest whole frame instead of cutting down. A
    // fade of 0.25 s, for example, gives 15 frames even if the division lands slightly below 15.
    static constexpr int FADE_FRAMES = static_cast<int>(PlatformWall::SCREEN_FADE_SECONDS / FRAME + 0.5f);
};

// Checks what the fixture's initialize call left behind. The lane colour (0, 0.45, 0.7) has
// saturation 1 and value 0.7. The field keeps hue and value but drops to saturation 0.21, which
// makes it about (0.553, 0.648, 0.7).
TEST_F(WallTest, InitializeShowsCategoryAndLetterAndTintsTheFieldPaleInTheLaneColour) {
    EXPECT_EQ(wall->categoryText->text, "Fruits\nwith B");
    EXPECT_EQ(wall->word, "BANANA");
    EXPECT_EQ(wall->wallNumber, 1);
    EXPECT_EQ(wall->startLetter, 'B');
    engine::HSV lane = engine::Color::RGBToHSV(LANE_COLOR);
    engine::HSV field = engine::Color::RGBToHSV(wall->inputBackgroundImage->color);
    EXPECT_NEAR(field.h, lane.h, 1e-3f);
    EXPECT_NEAR(field.s, 0.21f, 1e-3f);
    EXPECT_NEAR(field.v, lane.v, 1e-3f);
    // Compares the pointers, so the elements have to share the lane's material object; a copy with
    // the same colour would fail.
    for (const auto& element : wall->platformElements) {
        EXPECT_EQ(element->material(), laneMaterial);
    }
}

// The input type in use, and which of the two text widgets showText must then switch on.
struct ScreenCase {
    const char* name;
    InputType inputType;
    bool fieldShown;
    bool displayShown;
};

// WallFixture already brings in the gtest Test base, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class WallScreenTest : public WallFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(WallScreenTest, TheScreenStaysHiddenUntilTheRaceAndThenShowsTheInputInUse) {
    const ScreenCase& c = GetParam();
    // The wall was built and initialised while the type was Keyboard. Changing it here shows that
    // the choice of widget is still open until showText runs.
    input->inputType = c.inputType;
    EXPECT_FALSE(wall->categoryText->gameObject().activeSelf());
    EXPECT_FALSE(wall->inputBackgroundImage->gameObject().activeSelf());
    EXPECT_FALSE(wall->inputField->gameObject().activeSelf());
    EXPECT_FALSE(wall->displayedInputText->gameObject().activeSelf());

    wall->showText();
    EXPECT_TRUE(wall->categoryText->gameObject().activeSelf());
    EXPECT_TRUE(wall->inputBackgroundImage->gameObject().activeSelf());
    EXPECT_EQ(wall->inputField->gameObject().activeSelf(), c.fieldShown);
    EXPECT_EQ(wall->displayedInputText->gameObject().activeSelf(), c.displayShown);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(InputTypes, WallScreenTest,
                         ::testing::Values(ScreenCase{"Keyboard", InputType::Keyboard, true, false},
                                           ScreenCase{"LetterCircle", InputType::LetterCircle, false, true}),
                         [](const ::testing::TestParamInfo<ScreenCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// For an opponent reachWall leaves out showInput, so selectInputField is called directly to show
// that the wall itself refuses the focus. The player then reaches the same wall and replaces the
// opponent as the guessing character.
TEST_F(WallTest, ThePlayerReachingTheWallGetsTheKeyboardFocusAndOpponentsNever) {
    Character& opponent = engine::GameObject::create("Opponent").addComponent<Character>();
    reachWall(opponent);
    wall->selectInputField();
    EXPECT_FALSE(wall->inputField->isFocused()) << "an opponent's wall never takes the focus";

    reachWall(*player);
    EXPECT_EQ(player->currentWall.get(), wall);
    EXPECT_EQ(wall->guessingCharacter.get(), player);
    EXPECT_TRUE(wall->inputField->isFocused());
}

// Follows an accepted answer from validate to the opened gates. The word is reported and the
// guessing character cleared within the call; the screen and the gates need frames to finish.
TEST_F(WallTest, AnAcceptedAnswerInLowerCaseOpensTheWallAndEntersInUpperCase) {
    engine::LogCapture log;
    reachWall(*player);
    wall->validate("banana");

    EXPECT_EQ(game->wordsTyped, std::vector<std::string>{"BANANA"});
    EXPECT_FALSE(wall->guessingCharacter);
    EXPECT_TRUE(log.contains("categoryCompleted:fruits:B"));
    // Taken while the canvas is still alive, so that its later destruction can be seen through the
    // handle.
    engine::Ref<engine::Canvas> screen = wall->canvas;
    frame(FRAME);
    EXPECT_TRUE(screen) << "the camera still frames the screen: it stays while it fades";
    runFor(PlatformWall::SCREEN_FADE_SECONDS + 2 * FRAME);
    EXPECT_FALSE(screen) << "the screen goes once it has faded out";

    // Together with the frames already run this comes to about 0.65 s: one frame, the fade plus
    // two frames, and the rest of 0.6 s. By then both gates must be within 0.01 degrees of their
    // quarter turns, left to -90 and right to 90.
    runFor(0.6f - PlatformWall::SCREEN_FADE_SECONDS);
    EXPECT_LT(
        engine::Rotation::angle(wall->gateLeft->localRotation(), engine::Rotation::fromEuler({0, -90, 0})),
        0.01f);
    EXPECT_LT(
        engine::Rotation::angle(wall->gateRight->localRotation(), engine::Rotation::fromEuler({0, 90, 0})),
        0.01f);
}

TEST_F(WallTest, AWordWithTheWrongFirstLetterFlashesAndShakesWithoutAskingTheWordData) {
    // No database is loaded: asking it would fail, so passing shows that it was not asked.
    useRealCategory();
    reachWall(*player);
    // Colour and position are recorded before the wrong answer, because the flash and the shake
    // start changing them afterwards.
    engine::Color rest = fieldText().color;
    engine::Vec3 restPosition = wall->inputContainer->localPosition();

    wall->validate("apple");
    EXPECT_EQ(wall->guessingCharacter.get(), player) << "the player stays at the wall";
    EXPECT_TRUE(game->wordsTyped.empty());

    Reaction seen = watch(0.6f, restPosition, fieldText());
    // watch counts a shake when the field passes 0.02 to the right of its rest, and not again
    // until it has come back. A field that merely stayed out would count once, not five times.
    EXPECT_EQ(seen.shakes, 5);
    EXPECT_TRUE(seen.flashedRed);
    // The screen is 1.4 units wide: a shake of a few hundredths of a unit is one the player sees.
    EXPECT_GT(seen.farthestSwing, 0.02f);
    EXPECT_LT(seen.farthestSwing, 0.1f) << "the field stays on its screen";
    EXPECT_NEAR(glm::length(wall->inputContainer->localPosition() - restPosition), 0, 1e-4f);
    // The shake is over within the first 0.6 s, but the colour gets another 0.6 s to fade back and
    // is then compared with a small tolerance.
    runFor(0.6f);
    EXPECT_TRUE(isNear(fieldText().color, rest)) << "the flash fades back to the field's colour";
    EXPECT_TRUE(wall->inputField->isFocused()) << "the keyboard stays up for another try";
}

TEST_F(WallTest, EveryCheckedAnswerTellsItsReasonBeforeTheWallReacts) {
    useRealCategory();
    reachWall(*player);
    std::vector<AnswerReason> shownOnScreen;
    // The handler runs inside validate. For the accepted answer it must still find the player at
    // the wall, so the signal has to fire before the wall opens and clears its guessing character.
    wall->answerChecked.connect([&](const AnswerOutcome& outcome) {
        shownOnScreen.push_back(outcome.reason);
        EXPECT_EQ(wall->guessingCharacter.get(), player) << "told before the wall opens or shakes";
    });
    wall->validate("");
    wall->validate("apple");
    // Category 7 would need the word data to judge "banana", so the made-up category takes its
    // place. The player stays the guessing character through this second initialize, and the
    // handler stays connected.
    wall->initialize(Category{-1, "Fruits", "", "fruits"}, 'B', laneMaterial, "BANANA", 1, LANE_COLOR);
    wall->validate("banana");
    const std::vector<AnswerReason> expected{AnswerReason::Empty, AnswerReason::WrongStartLetter,
                                             AnswerReason::Accepted};
    EXPECT_EQ(shownOnScreen, expected);
    EXPECT_EQ(tournament.answerReasons, expected) << "the race tells spectators the same";
}

// No frames are run here: the reason must appear within validate and disappear within the field's
// text change.
TEST_F(WallTest, ARejectedAnswerSaysWhyUnderTheFieldUntilTheNextTry) {
    useRealCategory();
    reachWall(*player);
    EXPECT_FALSE(wall->rejectionText->gameObject().activeSelf()) << "no reason before any answer";

    engine::LogCapture log;
    wall->validate("apple");
    EXPECT_TRUE(wall->rejectionText->gameObject().activeSelf());
    EXPECT_EQ(wall->rejectionText->text, "Must start with B");
    EXPECT_TRUE(log.contains("answerRejected:wrongLetter:fruits:B"));

    wall->inputField->setText("b");
    EXPECT_FALSE(wall->rejectionText->gameObject().activeSelf()) << "typing again clears the reason";
}

// Starts new shakes at different points of a running one. The gaps of 0.03, 0.13 and 0.22 s come
// to 2, 8 and 14 frames, so the field is usually off its rest when the next answer arrives. A
// shake that took the current position as its rest would leave the field displaced.
TEST_F(WallTest, WrongAnswersInQuickSuccessionLeaveTheFieldWhereItWas) {
    useRealCategory();
    reachWall(*player);
    engine::Vec3 restPosition = wall->inputContainer->localPosition();
    // A swipe on the letter circle can follow the last one before its shake is over.
    for (float gap : {0.03f, 0.13f, 0.22f}) {
        wall->validate("apple");
        runFor(gap);
    }
    wall->validate("apple");
    Reaction seen = watch(0.6f, restPosition, fieldText());
    EXPECT_EQ(seen.shakes, 5) << "the last answer shakes in full";
    EXPECT_NEAR(glm::length(wall->inputContainer->localPosition() - restPosition), 0, 1e-4f);
}

// Pasted or typed blanks around a right answer are no part of it, at either end.
TEST_F(WallTest, BlankAndInvisibleCharactersAroundAnAnswerAreIgnoredAtBothEnds) {
    // The literals are split after the hex escapes because b and a are hex digits too: written in
    // one piece, the escape would swallow the start of "banana". The last escape ends its string
    // and needs no split.
    const char* typed[] = {" banana",
                           "banana ",
                           "\tbanana\n",
                           "\xE2\x80\x8B"
                           "banana",
                           "\xEF\xBB\xBF"
                           "banana",
                           "\xC2\xA0"
                           "banana\xE2\x80\x8D"};
    for (const char* answer : typed) {
        // An accepted answer opens its wall for good, so each round gets a new one. Replacing the
        // fixture's pointer makes reachWall act on it, and the frame lets it start as in SetUp.
        wall = &WallPrefab::build(nullptr);
        wall->initialize(Category{-1, "Fruits", "", "fruits"}, 'B', laneMaterial, "BANANA", 1, LANE_COLOR);
        frame();
        reachWall(*player);
        wall->validate(answer);
        EXPECT_FALSE(wall->guessingCharacter) << "accepted: " << answer;
        // The word list grows over the rounds, so its last entry is the one that belongs to this
        // answer.
        EXPECT_EQ(game->wordsTyped.back(), "BANANA") << answer;
    }
}

// Once the blanks are dropped nothing is left to judge, so the player stays at the wall and no
// word is reported.
TEST_F(WallTest, AnAnswerOfBlanksOnlyIsAWrongAnswer) {
    useRealCategory();
    reachWall(*player);
    wall->validate(" \xE2\x80\x8B ");
    EXPECT_EQ(wall->guessingCharacter.get(), player);
    EXPECT_TRUE(game->wordsTyped.empty());
}

// Even the made-up category does not accept an empty answer, yet the player gets no flash or shake
// for it. The colour is compared exactly here, because no fade should have touched it.
TEST_F(WallTest, AnEmptyAnswerNeitherFlashesNorShakes) {
    reachWall(*player);
    engine::Color rest = fieldText().color;
    engine::Vec3 restPosition = wall->inputContainer->localPosition();
    wall->validate("");
    Reaction seen = watch(0.6f, restPosition, fieldText());
    EXPECT_EQ(seen.shakes, 0);
    EXPECT_FALSE(seen.flashedRed);
    EXPECT_EQ(fieldText().color, rest);
    EXPECT_EQ(wall->guessingCharacter.get(), player);
    EXPECT_TRUE(wall->inputField->isFocused());
}

TEST_F(WallTest, AnswersBeforeTheWallIsReachedOrAfterItOpenedDoNothing) {
    wall->validate("banana");
    EXPECT_TRUE(game->wordsTyped.empty()) << "nobody stands at the wall yet";

    reachWall(*player);
    // Opens the wall without an answer, so a word reported after this could come only from the two
    // validate calls below.
    wall->destroyWall();
    wall->validate("banana");
    wall->validate("apple");
    EXPECT_TRUE(game->wordsTyped.empty());
    frames(10, FRAME);
    // Ten frames are about 0.17 s, at which point the gate has not yet completed its 90 degrees.
    EXPECT_LT(engine::Rotation::angle(wall->gateLeft->localRotation(), engine::Rotation::identity()), 90.0f)
        << "the gates are opening";
}

TEST_F(WallTest, OpeningTheWallStopsAFlashAndAShakeInProgress) {
    useRealCategory();
    reachWall(*player);
    wall->validate("apple");
    // Six frames, about 0.1 s, put the wall in the middle of the flash and the shake when it
    // opens.
    frames(6, FRAME);
    engine::Ref<engine::RectTransform> container = wall->inputContainer;
    engine::Vec3 during = container->localPosition();
    wall->destroyWall();
    // The screen fades out as it is: nothing on it moves any more, and then it goes.
    for (float t = 0; t < PlatformWall::SCREEN_FADE_SECONDS; t += FRAME) {
        frame(FRAME);
        // Stops the test here if the screen went too early, since the next line dereferences the
        // handle.
        ASSERT_TRUE(container);
        EXPECT_EQ(container->localPosition(), during);
    }
    frames(2, FRAME);
    EXPECT_FALSE(container);
    // The frozen screen must not hold up the gates: by about 0.6 s after opening, the right one
    // has finished its turn.
    runFor(0.6f - PlatformWall::SCREEN_FADE_SECONDS);
    EXPECT_LT(
        engine::Rotation::angle(wall->gateRight->localRotation(), engine::Rotation::fromEuler({0, 90, 0})),
        0.01f);
}

// The camera still frames the screen when the answer opens the wall: the screen stays as it was,
// the accepted answer on it, fading out, and nothing typed or tapped reaches it any more.
TEST_F(WallTest, TheOpenedWallsScreenFadesOutAsItWasAndTakesNoMoreInput) {
    reachWall(*player);
    typeAnswer("banana");
    ASSERT_TRUE(wall->isOpen());
    engine::Ref<engine::Canvas> screen = wall->canvas;
    // A late second opening (a rooms server's message) neither restarts the fade nor stops it.
    wall->destroyWall();
    // Arrives after the wall has opened; the field's text must stay "banana" through the loop
    // below.
    engine::Input::queueText("x");
    float last = 1;
    // Runs one frame less than the whole fade, so the screen must still exist in each round: a
    // fade of 15 frames would give 14 rounds. The alpha may stay level between two frames but must
    // not rise, which is how a restarted fade would show.
    for (int i = 0; i + 1 < FADE_FRAMES; ++i) {
        frame(FRAME);
        ASSERT_TRUE(screen) << "frame " << i;
        EXPECT_GT(screenAlpha(*screen), 0) << "frame " << i;
        EXPECT_LE(screenAlpha(*screen), last) << "frame " << i;
        last = screenAlpha(*screen);
        EXPECT_EQ(wall->inputField->text(), "banana");
        EXPECT_FALSE(wall->inputField->isFocused());
        EXPECT_TRUE(wall->categoryText->gameObject().activeInHierarchy());
    }
    EXPECT_LT(last, 0.5f) << "faded by the end";
    wall->selectInputField();
    EXPECT_FALSE(wall->inputField->isFocused());
    // Carries the count past the end of the fade, from one frame short of it to one beyond.
    frames(2, FRAME);
    EXPECT_FALSE(screen) << "gone once faded out";
    EXPECT_EQ(game->wordsTyped, std::vector<std::string>{"BANANA"}) << "the answer counted once";
}

// A place and a turn, as Euler angles in degrees, from which the camera no longer sees the wall's
// screen.
struct CameraAwayCase {
    const char* name;
    engine::Vec3 position;
    engine::Vec3 angles;
};

// Derives from WallTest rather than WallFixture because it needs wallViewCamera and typeAnswer.
class WallScreenOutOfSightTest : public WallTest, public ::testing::WithParamInterface<CameraAwayCase> {};

// The fade lasts as long as the camera's pull-back may frame the screen; a camera that has already
// left it behind sees no fade, and the screen goes in that frame.
TEST_P(WallScreenOutOfSightTest, TheOpenedWallsScreenGoesInTheFrameTheCameraNoLongerSeesIt) {
    engine::Camera& camera = wallViewCamera();
    reachWall(*player);
    typeAnswer("banana");
    engine::Ref<engine::Canvas> screen = wall->canvas;
    // A frame with the camera still in place shows that the screen stays while it is seen, so its
    // disappearance below is due to the camera's move.
    frame(FRAME);
    ASSERT_TRUE(screen) << "framed, the screen stays";

    camera.transform().setPosition(GetParam().position);
    camera.transform().setRotation(engine::Rotation::fromEuler(GetParam().angles));
    frame(FRAME);
    EXPECT_FALSE(screen);
}

// The first case keeps the viewing position and turns 180 degrees; the second keeps the direction
// but rises from 0.75 to 3.5; the third moves forward from z -1.73 to 0.5, which leaves the screen
// behind it.
INSTANTIATE_TEST_SUITE_P(CameraPlaces, WallScreenOutOfSightTest,
                         ::testing::Values(CameraAwayCase{"TurnedRound", {0, 0.75f, -1.73f}, {0, 180, 0}},
                                           CameraAwayCase{"RisenAboveIt", {0, 3.5f, -1.73f}, {0, 0, 0}},
                                           CameraAwayCase{"PastIt", {0, 1.1f, 0.5f}, {0, 0, 0}}),
                         [](const ::testing::TestParamInfo<CameraAwayCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST_F(WallTest, ATapOnTheWallsScreenGivesTheFieldItsFocusBack) {
    engine::Camera& camera = wallViewCamera();
    reachWall(*player);
    ASSERT_TRUE(wall->inputField->isFocused());

    // The rect's centre is in the field's own space and need not be its origin, which depends on
    // the pivot. It goes through world space to screen pixels, where the depth is dropped.
    const auto& fieldRect = static_cast<const engine::RectTransform&>(wall->inputField->transform());
    const engine::Vec2 centre = fieldRect.rect().center();
    const engine::Vec2 onField(camera.worldToScreenPoint(fieldRect.transformPoint({centre.x, centre.y, 0})));
    // The corner of the view shows the tiles below the wall, not its screen.
    const engine::Vec2 besideTheScreen{2, 2};

    engine::Input::queuePress(besideTheScreen);
    frames(3, FRAME);
    EXPECT_FALSE(wall->inputField->isFocused()) << "a tap beside the field takes its focus";
    engine::Input::queuePress(onField);
    frames(3, FRAME);
    EXPECT_TRUE(wall->inputField->isFocused());

    // Text and Return are queued together here; the text must still reach the field before Return
    // submits it.
    engine::Input::queueText("banana");
    engine::Input::queueKeyPress(engine::KeyCode::Return);
    frames(3, FRAME);
    EXPECT_EQ(game->wordsTyped, std::vector<std::string>{"BANANA"});
}

TEST_F(WallTest, TypingAnAnswerAndPressingReturnValidatesIt) {
    reachWall(*player);
    engine::Input::queueText("banana");
    frames(2, FRAME);
    EXPECT_EQ(wall->inputField->text(), "banana");
    engine::Input::queueKeyPress(engine::KeyCode::Return);
    frames(3, FRAME);
    EXPECT_EQ(game->wordsTyped, std::vector<std::string>{"BANANA"});
}

// Of 45 characters 40 remain. They are the same letter, so the test fixes the length and not which
// ones are dropped.
TEST_F(WallTest, TheAnswerFieldTakesFortyCharactersAtMost) {
    reachWall(*player);
    engine::Input::queueText(std::string(45, 'b'));
    frames(2, FRAME);
    EXPECT_EQ(wall->inputField->text(), std::string(40, 'b'));
}

TEST_F(WallTest, TheLetterCircleWritesIntoTheDisplayAndAShakeEmptiesIt) {
    // Set before the player reaches the wall, because showInput would otherwise give the keyboard
    // field the focus.
    input->inputType = InputType::LetterCircle;
    useRealCategory();
    reachWall(*player);
    EXPECT_FALSE(wall->inputField->isFocused()) << "the letter circle takes no keyboard focus";
    wall->displayInputText("APL");
    EXPECT_EQ(wall->displayedInputText->text, "APL");
    engine::Vec3 restPosition = wall->inputContainer->localPosition();
    wall->validate("APL");
    // Watches the display's colour instead of the field's, while the movement is still read from
    // the container around them.
    Reaction seen = watch(0.6f, restPosition, *wall->displayedInputText);
    EXPECT_EQ(seen.shakes, 5);
    EXPECT_TRUE(seen.flashedRed) << "with the field hidden, the display flashes";
    EXPECT_EQ(wall->displayedInputText->text, "");
}

} // namespace
} // namespace lanes::testing
