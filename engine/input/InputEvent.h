#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vec.h"

#include <string>

namespace engine {

// One thing that happened at the keyboard, mouse or touch screen, as the platform, a test or the
// bot reports it to `Input`. Pointer 0 is the primary mouse button and the first finger.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, MouseMove, KeyDown, KeyUp, Text };

    Type type = Type::MouseMove;
    int pointerId = 0;
    Vec2 position{0, 0};
    KeyCode key = KeyCode::None;
    std::string text;

    static InputEvent pointerDown(int pointerId, Vec2 position) {
        return {Type::PointerDown, pointerId, position, KeyCode::None, {}};
    }
    static InputEvent pointerMove(int pointerId, Vec2 position) {
        return {Type::PointerMove, pointerId, position, KeyCode::None, {}};
    }
    static InputEvent pointerUp(int pointerId, Vec2 position) {
        return {Type::PointerUp, pointerId, position, KeyCode::None, {}};
    }
    static InputEvent pointerCancel(int pointerId) {
        return {Type::PointerCancel, pointerId, {0, 0}, KeyCode::None, {}};
    }
    // The mouse moved with no button held (hover).
    static InputEvent mouseMove(Vec2 position) { return {Type::MouseMove, 0, position, KeyCode::None, {}}; }
    static InputEvent keyDown(KeyCode key) { return {Type::KeyDown, 0, {0, 0}, key, {}}; }
    static InputEvent keyUp(KeyCode key) { return {Type::KeyUp, 0, {0, 0}, key, {}}; }
    // Typed characters, UTF-8.
    static InputEvent typed(std::string utf8) {
        return {Type::Text, 0, {0, 0}, KeyCode::None, std::move(utf8)};
    }
};

} // namespace engine
