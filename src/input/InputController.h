#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/input/InputType.h"

#include <string>

namespace lanes {

// Holds the way the player answers walls and shows or hides the letter circle for the wall that
// the player's character has reached. The way is kept across launches under "DEBUG_inputType".
class InputController : public engine::Component {
public:
    static constexpr const char* INPUT_TYPE_KEY = "DEBUG_inputType";

    static engine::Ref<InputController> instance;

    // Replaced on waking by the stored preference (default Keyboard).
    InputType inputType = InputType::Keyboard;

    // Sets the way of answering and stores it, so that it holds on the next start too.
    void setInputType(InputType type);
    // A wall needs an answer for `word`: the letter circle lays out its letters when it is the way
    // of answering; with the keyboard the circle stays disabled.
    void showInput(std::string word);
    // Hides, clears and disables the letter circle, whatever the way of answering.
    void hideInput();

    void awake() override;
};

} // namespace lanes
