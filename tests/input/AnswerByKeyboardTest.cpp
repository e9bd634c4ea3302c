/*
 * Drives a whole answer from typed text to the race display, on top of the wall, player and game
 * flow of the letter-circle fixture. Text and Return go in through the engine's input queue and
 * take effect as frames run, so each test first reaches the wall, then types, then reads the
 * field, the game's word list and the display.
 */
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/GameUiPrefab.h"
#include "src/presentation/UiController.h"
#include "tests/input/LetterCircleFixture.h"

#include <gmock/gmock.h>

namespace lanes::testing {
namespace {

using ::testing::ElementsAre;

// The keyboard path from the wall's field to the in-race display: the player's wall with the
// game's in-race canvas, answered by typed text and Return.
class AnswerByKeyboardTest : public LetterCircleFixture {
protected:
    void SetUp() override {
        LetterCircleFixture::SetUp();
        // The base set-up stores and starts letter-circle mode, so the switch to the keyboard has
        // to come after it.
        input->setInputType(InputType::Keyboard);
        ui = &GameUiPrefab::build(GameUiPrefab::defaultLooks()).uiController;
        frame(FRAME);
        ui->showCanvas(ui->gameCanvasGroup, true, false);
    }

    void type(const std::string& text) {
        engine::Input::queueText(text);
        frames(2, FRAME);
    }
    void pressReturn() {
        engine::Input::queueKeyPress(engine::KeyCode::Return);
        frames(3, FRAME);
    }

    UiController* ui = nullptr;
};

// The wall's letter is B, so "cher" gets its bonus preview while typed but is turned down on
// Return, leaving no word in the list.
TEST_F(AnswerByKeyboardTest, TypingPreviewsTheBonusAndAWrongWordKeepsTheFieldFocusedForAnotherTry) {
    reachWall();
    ASSERT_TRUE(wall->inputField->isFocused());
    type("cher");
    EXPECT_EQ(ui->bonusText->text, "Bonus\nx3");
    pressReturn();
    EXPECT_TRUE(wall->inputField->isFocused()) << "the keyboard stays up";
    EXPECT_TRUE(game->wordsTyped.empty());
    EXPECT_TRUE(circle->circleLetters.empty()) << "the keyboard never lays out the circle";
}

TEST_F(AnswerByKeyboardTest, AnAcceptedWordFliesLetterByLetterIntoTheCount) {
    reachWall();
    type("berry");
    pressReturn();
    EXPECT_THAT(game->wordsTyped, ElementsAre("BERRY"));
    EXPECT_EQ(ui->wordFoundText->text, "BERRY");
    // The count is read only after three seconds of frames, which leaves the letters time to
    // arrive: five for "BERRY".
    runFor(3);
    EXPECT_EQ(ui->letterCount, 5);
    EXPECT_EQ(ui->letterListText->text, "5");
    // The praise may be any entry of the list, so the check is for membership and not for one
    // text.
    EXPECT_TRUE(std::find(ui->positiveFeedbackTexts.begin(), ui->positiveFeedbackTexts.end(),
                          ui->feedbackText->text) != ui->positiveFeedbackTexts.end());
}

} // namespace
} // namespace lanes::testing
