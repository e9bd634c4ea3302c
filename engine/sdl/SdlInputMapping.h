#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vec.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// How SDL's view of the mouse and keyboard translates into the engine's: SDL counts pixels from
// the window's top-left corner, the engine from its bottom-left corner with y up.
class SdlInputMapping {
public:
    // The engine's screen point of the window pixel (x, y) counted from the top-left corner; the
    // top row of a window `windowHeight` pixels tall becomes row windowHeight - 1.
    static Vec2 toScreenPoint(int x, int y, int windowHeight);
    // The engine key of an SDL key code (SDL_Keycode), or KeyCode::None for keys the game ignores.
    static KeyCode keyCodeOf(std::int32_t sdlKeycode);
    // Typed text without the characters that open the console, so that opening it types nothing.
    static std::string withoutConsoleKeys(std::string_view typed);
};

} // namespace engine
