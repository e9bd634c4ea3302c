/*
 * Forwards each key press to its event's listeners, keeping no text itself.
 */
#include "src/input/OnScreenKeyboard.h"

namespace lanes {

void OnScreenKeyboard::pressKey(const std::string& keyText) {
    onKey.invoke(keyText);
}

void OnScreenKeyboard::pressBack() {
    onBack.invoke();
}

void OnScreenKeyboard::pressEnter() {
    onEnter.invoke();
}

} // namespace lanes
