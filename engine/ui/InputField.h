#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

class Graphic;
class Text;

// Which characters a field takes. Name capitalises the first letter of each word, lowers the
// others and allows letters, single spaces between words and one apostrophe.
enum class ContentType { Standard, Alphanumeric, Name };

// A one-line text field. While it has the keyboard its text shows a blinking caret, and a text
// wider than the field scrolls to keep the caret in view. While focused it takes the frame's typed text from
// Input (at the caret, replacing a selection, within `characterLimit` code points when that is above 0),
// Backspace and Delete, the arrow, Home and End keys. Return ends the edit and submits: onEndEdit, then
// onSubmit, so that a submit listener may focus the field again for another try. Escape gives
// up the edit (restoring the text it had when focused, when so set). Focus comes from being
// selected or clicked, or from activateInputField; it goes with deactivateInputField, the
// selection moving elsewhere, or the field being disabled, each sending onEndEdit.
class InputField : public Selectable, public IPointerClickHandler {
public:
    // The caret shows for this long, then hides for as long, while the field has the keyboard.
    static constexpr double CARET_BLINK_SECONDS = 0.53;

    // Shows the text; the field writes it there each frame (rich-text tags shown as typed).
    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    bool onFocusSelectAll = true;
    bool restoreOriginalTextOnEscape = true;

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onSubmit;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return value; }
    // Replaces the text (validated and cut to the limit) and sends onValueChanged if it changed.
    void setText(const std::string& text);
    void setTextWithoutNotify(const std::string& text);
    // Caret and selection are code-point indices into the text; the selection runs between the
    // anchor and the caret.
    int caretPosition() const { return caret; }
    void setCaretPosition(int position);
    int selectionAnchorPosition() const { return anchor; }
    bool isFocused() const { return focused; }
    // True while the field has the keyboard and the blink shows the caret (at once after each
    // change of text or caret).
    bool isCaretShown() const;

    void activateInputField();
    void deactivateInputField();

    void update() override;
    void lateUpdate() override;
    void onDisable() override;
    void onSelect(BaseEventData& eventData) override;
    void onDeselect(BaseEventData& eventData) override;
    void onPointerClick(PointerEventData& eventData) override;

private:
    void applyText(std::u32string text, bool notify);
    void insert(char32_t typed);
    void deleteSelectionOrCharacter(bool backwards);
    bool deleteSelection();
    void moveCaret(int position, bool keepAnchor = false);
    void submit();
    void cancel();
    void endEdit();
    void refreshDisplay();
    // The text component's scroll that keeps the caret inside its rectangle when the text is
    // wider than it; 0 while the text fits.
    float scrollFor(const Text& shown) const;
    std::u32string codepoints() const;

    std::string value;
    std::string originalValue;
    int caret = 0;
    int anchor = 0;
    bool focused = false;
    double blinkStart = 0;
    int lastCaret = -1;
    std::string lastValue;
};

} // namespace engine
