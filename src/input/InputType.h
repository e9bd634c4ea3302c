#pragma once

namespace lanes {

// How the player answers a wall. Stored as its integer under "DEBUG_inputType".
enum class InputType : int {
    // Typing into the wall's answer field with the keyboard.
    Keyboard = 0,
    // Swiping over the circle of letters.
    LetterCircle = 1,
};

} // namespace lanes
