/*
 * Tests the panel that links an on-screen keyboard to an input field. Key presses go to the
 * keyboard, the canvas turns them into edits of the field it was set up with, and Enter passes the
 * field's text to a callback that records it. Nothing reaches the field until the canvas has been
 * set up with it.
 */
#include "src/input/KeyboardCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "src/input/OnScreenKeyboard.h"
#include "tests/progression/SceneFixture.h"

#include <gmock/gmock.h>

namespace lanes::testing {
namespace {

using ::testing::ElementsAre;

class KeyboardCanvasTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::RectTransform& panel = engine::RectTransform::create("KeyboardCanvas", nullptr);
        // The panel stays inactive while its parts are added and connected, so the canvas wakes
        // only once its group and keyboard are in place.
        panel.gameObject().setActive(false);
        group = &panel.gameObject().addComponent<engine::CanvasGroup>();
        keyboard = &panel.gameObject().addComponent<OnScreenKeyboard>();
        canvas = &panel.gameObject().addComponent<KeyboardCanvas>();
        canvas->canvasGroup = group;
        canvas->setKeyboard(keyboard);
        panel.gameObject().setActive(true);
        field =
            &engine::RectTransform::create("Answer", nullptr).gameObject().addComponent<engine::InputField>();
    }

    // Connects the field and records each text that Enter hands over, in order. The fixture's own
    // set-up leaves this out, so a test can look at the panel before it is shown.
    void setUp() {
        canvas->SetupKeyboard(field, [this](std::string text) { finished.push_back(std::move(text)); });
    }

    engine::CanvasGroup* group = nullptr;
    OnScreenKeyboard* keyboard = nullptr;
    KeyboardCanvas* canvas = nullptr;
    engine::InputField* field = nullptr;
    std::vector<std::string> finished;
};

TEST_F(KeyboardCanvasTest, ThePanelHidesWhenItWakesAndShowsAtOnceWhenSetUp) {
    EXPECT_FALSE(group->gameObject().activeSelf());
    EXPECT_FALSE(group->blocksRaycasts);
    setUp();
    EXPECT_TRUE(group->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    // Focusing must not select the text already there, or the next key could replace it instead of
    // adding to it.
    EXPECT_FALSE(field->onFocusSelectAll);
}

TEST_F(KeyboardCanvasTest, KeysAppendBackRemovesTheLastAndEnterHandsOverTheText) {
    setUp();
    keyboard->pressKey("P");
    keyboard->pressKey("E");
    keyboard->pressKey("A");
    // Back takes off the last letter only: "PEA" becomes "PE", which Enter then hands over once.
    keyboard->pressBack();
    EXPECT_EQ(field->text(), "PE");
    keyboard->pressEnter();
    EXPECT_THAT(finished, ElementsAre("PE"));
}

TEST_F(KeyboardCanvasTest, BackOnAnEmptyFieldDoesNothingAndEnterHandsOverTheEmptyText) {
    setUp();
    keyboard->pressBack();
    EXPECT_EQ(field->text(), "");
    keyboard->pressEnter();
    EXPECT_THAT(finished, ElementsAre(""));
}

// Setting up again must replace the earlier key connection. If both stayed, one press of F would
// give "FF".
TEST_F(KeyboardCanvasTest, ASecondSetUpDoesNotTypeEveryKeyTwice) {
    setUp();
    setUp();
    keyboard->pressKey("F");
    EXPECT_EQ(field->text(), "F");
}

} // namespace
} // namespace lanes::testing
