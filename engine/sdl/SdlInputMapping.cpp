/*
 * Stateless translations from SDL's mouse coordinates, key codes and typed text into the values
 * the engine's input events carry.
 */
#include "engine/sdl/SdlInputMapping.h"

#include <SDL_keycode.h>
#include <algorithm>

namespace engine {

Vec2 SdlInputMapping::toScreenPoint(int x, int y, int windowHeight) {
    // In a window 600 pixels tall, y 0 becomes 599 and y 599 becomes 0.
    return {static_cast<float>(x), static_cast<float>(windowHeight - 1 - y)};
}

// Letters and digits are mapped by their offset from the first one, so SDLK_c becomes A + 2; this
// relies on KeyCode keeping A to Z and Alpha0 to Alpha9 consecutive and in order.
KeyCode SdlInputMapping::keyCodeOf(std::int32_t sdlKeycode) {
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKeycode - SDLK_a));
    }
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKeycode - SDLK_0));
    }
    switch (sdlKeycode) {
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_F1:
        return KeyCode::F1;
    case SDLK_BACKQUOTE:
        return KeyCode::BackQuote;
    default:
        return KeyCode::None;
    }
}

// Removes backquotes wherever they stand, so the result may be empty and the caller then posts no
// event. Working byte by byte is fine for UTF-8, where an ASCII byte never occurs inside a longer
// character.
std::string SdlInputMapping::withoutConsoleKeys(std::string_view typed) {
    std::string kept(typed);
    std::erase(kept, '`');
    return kept;
}

} // namespace engine
