#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace engine {
class CanvasGroup;
class InputField;
} // namespace engine

namespace lanes {

class OnScreenKeyboard;

// A panel with the game's own on-screen keyboard, which can feed a text field key by key. The race
// answers through the platform's text entry, so the panel stays hidden unless something sets it up.
class KeyboardCanvas : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Shows the panel at once and binds the keyboard to `inputAnswer`: keys append their text,
    // "back" removes the last character, "enter" hands the field's text to `onEndEdit`.
    void SetupKeyboard(engine::Ref<engine::InputField> inputAnswer,
                       std::function<void(std::string)> onEndEdit);

    // The keyboard widget on the panel (set on the scene object).
    void setKeyboard(engine::Ref<OnScreenKeyboard> keyboard);

    void awake() override;

private:
    engine::Ref<OnScreenKeyboard> keyboard;
};

} // namespace lanes
