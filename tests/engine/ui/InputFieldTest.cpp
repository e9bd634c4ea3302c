/*
 * Drives a text input field with queued text, key presses and taps, running frames so that each
 * input takes effect before the checks. Every test starts with a new event system, canvas and
 * field, whose listeners record value changes, submits and ended edits in three lists. Typed input
 * reaches a field only while it has the focus, so most tests call focus() before they type. The
 * last tests read the Text component the field draws with, for the caret and the sideways scroll.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class InputFieldTest : public engine::testing::UiFixture {
protected:
    // Members are initialised in the order they are declared, so the canvas must stand before the
    // field, because makeField() parents the field's image to it.
    EventSystem& events = makeEventSystem();
    Canvas& canvas = makeCanvas("Canvas");
    InputField& field = makeField();
    std::vector<std::string> changes;
    std::vector<std::string> submits;
    std::vector<std::string> endEdits;

    // The image gives the field its 800 × 120 area, and the text and the placeholder are both its
    // children. The text stretches over that area, so its own rectangle is the one the scroll test
    // measures against.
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

    // A failed ASSERT here returns from this helper only. The failure is recorded, but the calling
    // test runs on.
    void focus() {
        field.select();
        field.activateInputField();
        ASSERT_TRUE(field.isFocused());
    }

    void type(const std::string& text) {
        Input::queueText(text);
        tick();
    }

    // Runs two frames where typed text takes one, so checks after it see the key's effect.
    void press(KeyCode key) {
        Input::queueKeyPress(key);
        tick(2);
    }
};

} // namespace

// Text typed without the focus is lost, not kept for later: the result is "cat", without "ignored"
// before it. Changes are reported per character, so "ca" arriving in one frame still gives "c" and
// then "ca".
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

// Only the escape byte itself is dropped, so the rest of its sequence, "[1m", stays as plain text.
// The literal is split before "c" because a hex escape takes in every hex digit that follows, and
// c is one.
TEST_F(InputFieldTest, ControlCharactersAreNotTakenMalformedBytesBecomeReplacementCharacters) {
    focus();
    // C0 controls with a terminal's escape sequence, DEL, the C1 controls NEL and CSI, a stray
    // continuation byte.
    type("a\x01\x07\x1b[1mb\t\x7f\xc2\x85\xc2\x9b"
         "c\x80");
    EXPECT_EQ(field.text(), "a[1mbc\uFFFD");
}

// The ü takes two bytes in UTF-8, so this shows that the caret counts characters. After "Züric"
// the caret is at 5, three steps left bring it to 2, and Backspace removes the whole ü and leaves
// it at 1.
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

// The limit holds for typed text and for setText() alike, and both keep the first five characters.
TEST_F(InputFieldTest, TheCharacterLimitDropsWhatWouldGoPastIt) {
    field.characterLimit = 5;
    focus();
    type("abcdefgh");
    EXPECT_EQ(field.text(), "abcde");
    field.setText("0123456789");
    EXPECT_EQ(field.text(), "01234");
}

// The focus taken inside the submit listener must survive the rest of the handling of Return.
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
    // A newline that arrives as text submits like the Return key and does not end up in the
    // answer.
    type("\n");
    EXPECT_THAT(submits, ElementsAre("pear", "plum"));
}

// The end of the edit is still reported, but with the restored "Kim" and not the abandoned "Jo".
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

    // Canvas y 700 is screen point (270, 830), still on the screen but far above the field, which
    // reaches only from -60 to 60.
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
    // Switching the object off in the middle of an edit ends that edit. The one empty entry is its
    // report, as the activation refused above added none.
    field.gameObject().setActive(false);
    EXPECT_FALSE(field.isFocused());
    EXPECT_THAT(endEdits, ElementsAre(""));
}

// The leading space goes, two spaces become one, and the second apostrophe, the hyphen and the
// digit are refused. An apostrophe does not start a new word, so the n in "O'neil" stays small.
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
    // The single entry comes from setText() before the field became read-only. The letter and the
    // Backspace add nothing.
    EXPECT_THAT(changes, ElementsAre("fixed"));
}

TEST_F(InputFieldTest, TheCaretBlinksWhileTheFieldHasTheKeyboardAndShowsAtOnceAfterEachChange) {
    Text& shown = *field.textComponent;
    tick();
    EXPECT_FALSE(shown.caret) << "no caret without the keyboard";

    focus();
    type("pea");
    EXPECT_EQ(shown.caret, 3);
    // Frames of 1/60 s: the caret hides after the blink time and comes back after as long again.
    const int blinkFrames = static_cast<int>(InputField::CARET_BLINK_SECONDS * 60) + 2;
    tick(blinkFrames);
    EXPECT_FALSE(shown.caret);
    EXPECT_FALSE(field.isCaretShown());
    tick(blinkFrames);
    EXPECT_EQ(shown.caret, 3);
    // One more wait brings the caret back to its hidden phase. Without that, the check after the
    // arrow key would pass even if moving did not show it.
    tick(blinkFrames);
    ASSERT_FALSE(shown.caret);
    press(KeyCode::LeftArrow);
    EXPECT_EQ(shown.caret, 2) << "moving the caret shows it at once";

    field.deactivateInputField();
    EXPECT_FALSE(shown.caret);
}

TEST_F(InputFieldTest, ATextWiderThanTheFieldScrollsToKeepTheCaretInsideAndBackToItsStart) {
    Text& shown = *field.textComponent;
    shown.fontSize = 60;
    shown.alignment = TextAnchor::MiddleCenter;
    focus();
    type("African clawed frog and a rather long tail");
    const Rect area = shown.rectTransform().rect();
    ASSERT_GT(shown.preferredWidth(), area.width);
    // caretRect() gives the place in the unscrolled text, so the scroll is subtracted to get where
    // the caret is seen.
    const auto caretX = [&] {
        return shown.caretRect(field.caretPosition()).center().x - shown.horizontalScroll;
    };
    EXPECT_GT(shown.horizontalScroll, 0);
    EXPECT_LE(caretX(), area.x + area.width);
    EXPECT_GE(caretX(), area.x);

    press(KeyCode::Home);
    EXPECT_GE(caretX(), area.x);
    EXPECT_LE(caretX(), area.x + area.width);
    EXPECT_NEAR(shown.caretRect(0).center().x - shown.horizontalScroll, area.x,
                shown.caretRect(0).width * 2.5f)
        << "the start of the text shows at the field's left side";

    field.setText("fig");
    tick();
    EXPECT_EQ(shown.horizontalScroll, 0) << "a text that fits does not scroll";
}

// No frame runs here, so caretRect() must answer from the text, size and alignment just set. An
// empty text has no characters to measure, and its caret takes the place the alignment gives, here
// the centre.
TEST_F(InputFieldTest, TheCaretStandsBetweenCharactersAndInTheAlignedPlaceOfAnEmptyText) {
    Text& shown = *field.textComponent;
    shown.fontSize = 40;
    shown.alignment = TextAnchor::MiddleLeft;
    shown.text = "ab";
    const Rect first = shown.caretRect(0);
    const Rect middle = shown.caretRect(1);
    const Rect end = shown.caretRect(2);
    EXPECT_LT(first.x, middle.x);
    EXPECT_LT(middle.x, end.x);
    EXPECT_FLOAT_EQ(shown.caretRect(9).x, end.x) << "beyond the end is the end";
    EXPECT_GT(first.height, 30);

    shown.text = "";
    shown.alignment = TextAnchor::MiddleCenter;
    const Rect area = shown.rectTransform().rect();
    EXPECT_NEAR(shown.caretRect(0).center().x, area.center().x, 1);
    EXPECT_NEAR(shown.caretRect(0).center().y, area.center().y, 1);
}
