#include "engine/ui/InputField.h"

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class InputFieldTest : public engine::testing::UiFixture {
protected:
    EventSystem& events = makeEventSystem();
    Canvas& canvas = makeCanvas("Canvas");
    InputField& field = makeField();
    std::vector<std::string> changes;
    std::vector<std::string> submits;
    std::vector<std::string> endEdits;

    InputField& makeField() {
        Image& background = makeImage("Answer", canvas.transform(), {0, 0}, {800, 120});
        InputField& made = background.gameObject().addComponent<InputField>();
        RectTransform& textRect = RectTransform::create("Text", &background.transform());
        textRect.stretchToParent();
        made.textComponent = textRect.gameObject().addComponent<Text>();
        RectTransform& hintRect = RectTransform::create("Placeholder", &background.transform());
        made.placeholder = hintRect.gameObject().addComponent<Text>();
        made.onValueChanged.addListener([this](const std::string& text) { changes.push_back(text); });
        made.onSubmit.addListener([this](const std::string& text) { submits.push_back(text); });
        made.onEndEdit.addListener([this](const std::string& text) { endEdits.push_back(text); });
        return made;
    }

    void focus() {
        field.select();
        field.activateInputField();
        ASSERT_TRUE(field.isFocused());
    }

    void type(const std::string& text) {
        Input::queueText(text);
        tick();
    }

    void press(KeyCode key) {
        Input::queueKeyPress(key);
        tick(2);
    }
};

} // namespace

TEST_F(InputFieldTest, TypingWhileFocusedAppendsAtTheCaretAndReportsEachChange) {
    type("ignored");
    EXPECT_EQ(field.text(), "");

    focus();
    type("ca");
    type("t");
    EXPECT_EQ(field.text(), "cat");
    EXPECT_EQ(field.caretPosition(), 3);
    EXPECT_THAT(changes, ElementsAre("c", "ca", "cat"));
    EXPECT_EQ(field.textComponent->text, "cat");
    EXPECT_FALSE(field.placeholder->enabled());
}

TEST_F(InputFieldTest, BackspaceRemovesTheCharacterBeforeTheCaretAndDoesNothingOnAnEmptyField) {
    focus();
    press(KeyCode::Backspace);
    EXPECT_TRUE(changes.empty());
    type("Zürich");
    press(KeyCode::Backspace);
    EXPECT_EQ(field.text(), "Züric");
    press(KeyCode::LeftArrow);
    press(KeyCode::LeftArrow);
    press(KeyCode::LeftArrow);
    press(KeyCode::Backspace);
    EXPECT_EQ(field.text(), "Zric");
    EXPECT_EQ(field.caretPosition(), 1);
}

TEST_F(InputFieldTest, TheCharacterLimitDropsWhatWouldGoPastIt) {
    field.characterLimit = 5;
    focus();
    type("abcdefgh");
    EXPECT_EQ(field.text(), "abcde");
    field.setText("0123456789");
    EXPECT_EQ(field.text(), "01234");
}

TEST_F(InputFieldTest, ReturnEndsTheEditAndSubmitsAndASubmitListenerMayFocusAgain) {
    focus();
    type("pear");
    field.onSubmit.addListener([this](const std::string&) { field.activateInputField(); });
    press(KeyCode::Return);
    EXPECT_THAT(endEdits, ElementsAre("pear"));
    EXPECT_THAT(submits, ElementsAre("pear"));
    EXPECT_TRUE(field.isFocused());

    // Focusing again selects the old answer, so the next letters replace it.
    type("plum");
    EXPECT_EQ(field.text(), "plum");
    type("\n");
    EXPECT_THAT(submits, ElementsAre("pear", "plum"));
}

TEST_F(InputFieldTest, EscapeRestoresTheTextFromBeforeTheEditWithoutSubmitting) {
    field.setText("Kim");
    focus();
    type("Jo");
    press(KeyCode::Escape);
    EXPECT_EQ(field.text(), "Kim");
    EXPECT_FALSE(field.isFocused());
    EXPECT_THAT(endEdits, ElementsAre("Kim"));
    EXPECT_TRUE(submits.empty());
}

TEST_F(InputFieldTest, ATapOnTheFieldFocusesItAndATapElsewhereEndsTheEdit) {
    tapAt(screenPointOf({0, 0}));
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(events.currentSelectedGameObject(), &field.gameObject());
    type("fig");

    tapAt(screenPointOf({0, 700}));
    EXPECT_FALSE(field.isFocused());
    EXPECT_THAT(endEdits, ElementsAre("fig"));
}

TEST_F(InputFieldTest, OnlyOneFieldTakesTheTypedText) {
    Image& other = makeImage("Name", canvas.transform(), {0, 400}, {600, 100});
    InputField& nameField = other.gameObject().addComponent<InputField>();
    focus();
    nameField.activateInputField();
    type("x");
    EXPECT_EQ(nameField.text(), "x");
    EXPECT_EQ(field.text(), "");
    EXPECT_FALSE(field.isFocused());
}

TEST_F(InputFieldTest, ANonInteractableOrDisabledFieldTakesNoFocus) {
    field.interactable = false;
    field.activateInputField();
    EXPECT_FALSE(field.isFocused());

    field.interactable = true;
    focus();
    field.gameObject().setActive(false);
    EXPECT_FALSE(field.isFocused());
    EXPECT_THAT(endEdits, ElementsAre(""));
}

TEST_F(InputFieldTest, NameFieldsCapitaliseWordsAndRefuseOtherCharacters) {
    field.contentType = ContentType::Name;
    focus();
    type(" mARY  o''neil-2 ann");
    EXPECT_EQ(field.text(), "Mary O'neil Ann");
}

TEST_F(InputFieldTest, ReadOnlyFieldsFocusButDoNotChange) {
    field.setText("fixed");
    field.readOnly = true;
    focus();
    type("x");
    press(KeyCode::Backspace);
    EXPECT_EQ(field.text(), "fixed");
    EXPECT_THAT(changes, ElementsAre("fixed"));
}
