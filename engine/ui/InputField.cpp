/*
 * Turns typed characters and editing keys into changes of a UTF-8 string and copies the result to
 * a Text component. The update step sends typed characters through validation into insertion, and
 * keys to deletion or caret moves; lateUpdate passes text, caret and scroll to the display. Edits
 * decode the string, change it by code point and encode it again, because caret and anchor count
 * code points, not bytes. Both stay between 0 and the text's length, and are equal when nothing is
 * selected. The focused flag gates the keyboard and turns a repeated activation or deactivation
 * into a no-op.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool isAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Latin letters of the first 256 code points, and everything past them: names may be written in
// any script, and the few symbols up there are not worth a table.
bool isLetter(char32_t c) {
    return isAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
bool isUpper(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}
bool isLower(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7);
}

char32_t toUpper(char32_t c) {
    // The two cases lie 0x20 apart, except for 0xDF and 0xFF: subtracting there would give an
    // inverted question mark and a sharp s, so both stay as they are.
    bool hasUpper = (c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
    return hasUpper ? c - 0x20 : c;
}

char32_t toLower(char32_t c) {
    return isUpper(c) ? c + 0x20 : c;
}

bool isSpaceOrApostrophe(char32_t c) {
    return c == U' ' || c == U'\'';
}

// The character to insert at `position` for a typed `c`, or 0 to refuse it.
char32_t validateName(const std::u32string& text, std::size_t position, char32_t c) {
    bool atStart = position == 0;
    char32_t before = atStart ? 0 : text[position - 1];
    char32_t after = position < text.size() ? text[position] : 0;
    if (isLetter(c)) {
        if (isLower(c) && (atStart || before == U' ')) {
            return toUpper(c);
        }
        if (isUpper(c) && !atStart && !isSpaceOrApostrophe(before)) {
            return toLower(c);
        }
        return c;
    }
    // Both neighbours count, since the caret may be in mid-text: a space typed just before an
    // existing space is refused too. At the end `after` is 0, which is no separator.
    bool touchesSeparator = (!atStart && isSpaceOrApostrophe(before)) || isSpaceOrApostrophe(after);
    if (c == U'\'') {
        bool hasApostrophe = text.find(U'\'') != std::u32string::npos;
        return !hasApostrophe && !touchesSeparator ? c : 0;
    }
    if (c == U' ') {
        return !atStart && !touchesSeparator ? c : 0;
    }
    return 0;
}

char32_t validate(ContentType type, const std::u32string& text, std::size_t position, char32_t c) {
    // Control characters (C0, DEL and the C1 set, among them NEL and the terminal's CSI) show
    // nothing a field could hold.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        return 0;
    }
    switch (type) {
    case ContentType::Standard:
        return c;
    case ContentType::Alphanumeric:
        return isAsciiLetter(c) || isAsciiDigit(c) ? c : 0;
    case ContentType::Name:
        return validateName(text, position, c);
    }
    return 0;
}

} // namespace

std::u32string InputField::codepoints() const {
    return Utf8::decode(value);
}

// Each character is validated against what was accepted before it, and refused ones do not use up
// the limit: "a-b-cd" as Alphanumeric with limit 3 gives "abc". The caret is pulled back when the
// text gets shorter but not moved to a new end. `readOnly` is not consulted, as it restrains the
// keyboard only.
void InputField::applyText(std::u32string text, bool notify) {
    std::u32string accepted;
    for (char32_t c : text) {
        if (characterLimit > 0 && static_cast<int>(accepted.size()) >= characterLimit) {
            break;
        }
        if (char32_t valid = validate(contentType, accepted, accepted.size(), c)) {
            accepted.push_back(valid);
        }
    }
    std::string encoded = Utf8::encode(accepted);
    int length = static_cast<int>(accepted.size());
    caret = std::min(caret, length);
    anchor = std::min(anchor, length);
    if (encoded == value) {
        return;
    }
    value = std::move(encoded);
    if (notify) {
        onValueChanged.invoke(value);
    }
}

void InputField::setText(const std::string& text) {
    applyText(Utf8::decode(text), true);
}

void InputField::setTextWithoutNotify(const std::string& text) {
    applyText(Utf8::decode(text), false);
}

void InputField::setCaretPosition(int position) {
    moveCaret(position);
}

// Clamping lets callers pass caret - 1 or caret + 1 without checking the ends. Unless the anchor
// is kept, any selection collapses onto the new caret.
void InputField::moveCaret(int position, bool keepAnchor) {
    int length = static_cast<int>(Utf8::length(value));
    caret = std::clamp(position, 0, length);
    if (!keepAnchor) {
        anchor = caret;
    }
}

// Sends no event, so that a caller replacing a selection can report the deletion and the insertion
// as one change.
bool InputField::deleteSelection() {
    if (caret == anchor) {
        return false;
    }
    std::u32string text = codepoints();
    // `from` and `to` are references to caret and anchor themselves, so the erase has to read them
    // before the assignment below.
    auto [from, to] = std::minmax(caret, anchor);
    text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    caret = anchor = from;
    value = Utf8::encode(text);
    return true;
}

void InputField::insert(char32_t typed) {
    std::u32string text = codepoints();
    auto position = static_cast<std::size_t>(std::min(caret, anchor));
    char32_t valid = validate(contentType, text, position, typed);
    // Checked before anything is deleted: a refused character leaves the selection in place.
    if (readOnly || valid == 0) {
        return;
    }
    bool changed = deleteSelection();
    text = codepoints();
    // The limit is tested after the selection is gone, so a full field still accepts a
    // replacement: at limit 5 with two of five selected, three remain and the character fits.
    if (characterLimit <= 0 || static_cast<int>(text.size()) < characterLimit) {
        text.insert(static_cast<std::size_t>(caret), 1, valid);
        value = Utf8::encode(text);
        caret = anchor = caret + 1;
        changed = true;
    }
    if (changed) {
        onValueChanged.invoke(value);
    }
}

void InputField::deleteSelectionOrCharacter(bool backwards) {
    if (readOnly) {
        return;
    }
    if (!deleteSelection()) {
        std::u32string text = codepoints();
        // With the caret at 3, Backspace removes index 2 and leaves the caret at 2; Delete removes
        // index 3 and the caret stays. At either end nothing is removed and no event is sent.
        int at = backwards ? caret - 1 : caret;
        if (at < 0 || at >= static_cast<int>(text.size())) {
            return;
        }
        text.erase(static_cast<std::size_t>(at), 1);
        value = Utf8::encode(text);
        caret = anchor = at;
    }
    onValueChanged.invoke(value);
}

void InputField::activateInputField() {
    if (focused || !isInteractable()) {
        return;
    }
    // Set before the selection is requested below: if that leads back here through onSelect, the
    // check at the top ends the second call.
    focused = true;
    originalValue = value;
    int length = static_cast<int>(Utf8::length(value));
    caret = length;
    anchor = onFocusSelectAll ? 0 : length;
    // Typed text goes to one field only: taking the selection takes the focus from any other.
    EventSystem* system = EventSystem::current.get();
    if (system && !system->alreadySelecting() && system->currentSelectedGameObject() != &gameObject()) {
        system->setSelectedGameObject(&gameObject());
    }
}

// The flag is cleared before the listeners run, so a nested call sends no second onEndEdit.
// Refreshing here hides the caret at once instead of at the next lateUpdate.
void InputField::deactivateInputField() {
    if (!focused) {
        return;
    }
    focused = false;
    anchor = caret;
    refreshDisplay();
    onEndEdit.invoke(value);
}

void InputField::submit() {
    // Copied first, because an onEndEdit listener may change the text; onSubmit still gets what
    // was there when Return was pressed.
    std::string submitted = value;
    deactivateInputField();
    onSubmit.invoke(submitted);
}

// The restore comes before the focus ends, so onEndEdit carries the restored text.
void InputField::cancel() {
    if (restoreOriginalTextOnEscape) {
        setText(originalValue);
    }
    deactivateInputField();
}

void InputField::update() {
    if (!focused) {
        return;
    }
    for (char32_t typed : Utf8::decode(Input::inputString())) {
        if (typed == U'\n') {
            submit();
            // Leaving here drops the rest of this frame's input and keeps the Return check below
            // from submitting a second time.
            return;
        }
        insert(typed);
    }
    bool extend = Input::getKey(KeyCode::LeftShift) || Input::getKey(KeyCode::RightShift);
    if (Input::getKeyDown(KeyCode::Backspace)) {
        deleteSelectionOrCharacter(true);
    }
    if (Input::getKeyDown(KeyCode::Delete)) {
        deleteSelectionOrCharacter(false);
    }
    if (Input::getKeyDown(KeyCode::LeftArrow)) {
        moveCaret(caret - 1, extend);
    }
    if (Input::getKeyDown(KeyCode::RightArrow)) {
        moveCaret(caret + 1, extend);
    }
    if (Input::getKeyDown(KeyCode::Home)) {
        moveCaret(0, extend);
    }
    if (Input::getKeyDown(KeyCode::End)) {
        moveCaret(static_cast<int>(Utf8::length(value)), extend);
    }
    if (Input::getKeyDown(KeyCode::Return) || Input::getKeyDown(KeyCode::KeypadEnter)) {
        submit();
    } else if (Input::getKeyDown(KeyCode::Escape)) {
        cancel();
    }
}

// The text is assigned before the scroll is computed, because scrollFor measures the layout of the
// new text. `lastCaret` starts at -1, which no caret equals, so the first refresh starts the
// blink.
void InputField::refreshDisplay() {
    if (Text* shown = textComponent.get()) {
        shown->supportRichText = false;
        shown->text = value;
        // One line: a long text runs on past the side and scrolls instead of breaking.
        shown->horizontalOverflow = HorizontalWrapMode::Overflow;
        shown->clipHorizontally = true;
        if (caret != lastCaret || value != lastValue) {
            // Typing or moving shows the caret at once and starts the blink over.
            blinkStart = Time::unscaledTime();
            lastCaret = caret;
            lastValue = value;
        }
        shown->horizontalScroll = scrollFor(*shown);
        shown->caret = focused && isCaretShown() ? std::optional<int>(caret) : std::nullopt;
    }
    if (Graphic* hint = placeholder.get()) {
        hint->setEnabled(value.empty());
    }
}

bool InputField::isCaretShown() const {
    const double since = Time::unscaledTime() - blinkStart;
    // A full cycle lasts 1.06 seconds: at 0.60 the caret is hidden, at 1.20 the remainder is 0.14
    // and it shows again.
    return focused && std::fmod(since, 2.0 * CARET_BLINK_SECONDS) < CARET_BLINK_SECONDS;
}

// For a field from 0 to 100, a margin of 3 and a text 150 wide, a caret at 150 gives a scroll of
// 53. Moving it back to 60 changes nothing, as it still lies inside; at 50 the scroll becomes 47.
float InputField::scrollFor(const Text& shown) const {
    const Rect area = shown.rectTransform().rect();
    const TextLayout& laidOut = shown.layout();
    const float margin = shown.caretRect(caret).width * 2;
    // A text that fills the field to its sides leaves the caret after its last letter out of view
    // unless it scrolls too.
    if (laidOut.lines().empty() || laidOut.size().x + margin <= area.width) {
        return 0;
    }
    const TextLine& line = laidOut.lines().front();
    const float caretX = shown.caretRect(caret).center().x;
    float scroll = shown.horizontalScroll;
    // Only as far as needed to bring the caret back inside, as an editor does.
    if (caretX - scroll < area.x + margin) {
        scroll = caretX - margin - area.x;
    } else if (caretX - scroll > area.x + area.width - margin) {
        scroll = caretX + margin - (area.x + area.width);
    }
    // The window over the text never shows more than its two ends.
    const float lowest = std::min(line.left - area.x, 0.0f);
    const float highest = std::max(line.left + line.width + margin - (area.x + area.width), lowest);
    return std::clamp(scroll, lowest, highest);
}

void InputField::lateUpdate() {
    Selectable::lateUpdate();
    refreshDisplay();
}

void InputField::onDisable() {
    deactivateInputField();
    Selectable::onDisable();
}

void InputField::onSelect(BaseEventData& eventData) {
    Selectable::onSelect(eventData);
    activateInputField();
}

void InputField::onDeselect(BaseEventData& eventData) {
    deactivateInputField();
    Selectable::onDeselect(eventData);
}

// Ending an edit does not clear the event system's selection, so a click has to focus a field that
// may still be selected. If it already has focus, the call does nothing.
void InputField::onPointerClick(PointerEventData&) {
    activateInputField();
}

} // namespace engine
