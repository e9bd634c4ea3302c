/*
 * Shows the on-screen keyboard's panel and routes its key events into a text field. setKeyboard
 * has to come before SetupKeyboard, which otherwise shows the panel but binds nothing. Each set-up
 * with a field swaps the listeners, so the keyboard types into one field at a time.
 */
#include "src/input/KeyboardCanvas.h"

#include "engine/text/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "src/input/OnScreenKeyboard.h"
#include "src/presentation/UiController.h"

namespace lanes {

namespace {

// Works on code points, since cutting one byte would break a letter such as "é", which takes two
// in UTF-8.
std::string withoutLastCharacter(const std::string& text) {
    std::u32string codepoints = engine::Utf8::decode(text);
    if (!codepoints.empty()) {
        codepoints.pop_back();
    }
    return engine::Utf8::encode(codepoints);
}

} // namespace

void KeyboardCanvas::awake() {
    if (canvasGroup) {
        canvasGroup->setShown(false);
    }
}

void KeyboardCanvas::setKeyboard(engine::Ref<OnScreenKeyboard> newKeyboard) {
    keyboard = std::move(newKeyboard);
}

void KeyboardCanvas::SetupKeyboard(engine::Ref<engine::InputField> inputAnswer,
                                   std::function<void(std::string)> onEndEdit) {
    if (UiController::instance) {
        UiController::instance->showCanvas(canvasGroup, true, false);
    } else if (canvasGroup) {
        canvasGroup->setShown(true);
    }
    if (!inputAnswer || !keyboard) {
        return;
    }
    inputAnswer->onFocusSelectAll = false;
    // A second set-up replaces the first binding instead of typing every key twice.
    keyboard->onKey.removeAllListeners();
    keyboard->onBack.removeAllListeners();
    keyboard->onEnter.removeAllListeners();
    // The listeners hold their own reference to the field and test it at each press, as it may
    // have gone since the set-up.
    keyboard->onKey.addListener([inputAnswer](const std::string& keyText) {
        if (inputAnswer) {
            inputAnswer->setText(inputAnswer->text() + keyText);
        }
    });
    keyboard->onBack.addListener([inputAnswer] {
        if (inputAnswer && !inputAnswer->text().empty()) {
            inputAnswer->setText(withoutLastCharacter(inputAnswer->text()));
        }
    });
    keyboard->onEnter.addListener([inputAnswer, onEndEdit = std::move(onEndEdit)] {
        if (inputAnswer && onEndEdit) {
            onEndEdit(inputAnswer->text());
        }
    });
}

} // namespace lanes
