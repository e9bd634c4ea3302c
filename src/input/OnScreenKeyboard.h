#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace lanes {

// The game's own on-screen keyboard: rows of key buttons that raise three events, a key with its
// text, "back" and "enter". Whoever owns the keyboard decides what the events do.
class OnScreenKeyboard : public engine::Component {
public:
    engine::UiEvent<const std::string&> onKey;
    engine::UiEvent<> onBack;
    engine::UiEvent<> onEnter;

    // A key was pressed: raises onKey with its text.
    void pressKey(const std::string& keyText);
    // The back key was pressed.
    void pressBack();
    // The enter key was pressed.
    void pressEnter();
};

} // namespace lanes
