/*
 * Checks the translation from SDL's window coordinates, key codes and typed text to the engine's
 * own, one table or string at a time. The calls are static and need no window or SDL start-up.
 */
#include "engine/sdl/SdlInputMapping.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

using namespace engine;

TEST(SdlInputMapping, WindowPixelsCountedFromTheTopBecomeScreenPointsCountedFromTheBottom) {
    struct Case {
        int x;
        int y;
        int height;
        Vec2 expected;
    };
    // The expected row is height - 1 - y, as in 960 - 1 - 480 = 479, while x passes through
    // unchanged.
    const Case cases[] = {
        {0, 0, 960, {0, 959}}, // top-left pixel: the top row
        {0, 959, 960, {0, 0}}, // bottom-left pixel: row zero
        {539, 480, 960, {539, 479}},
        {10, 20, 100, {10, 79}}, // a small window
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlInputMapping::toScreenPoint(c.x, c.y, c.height), c.expected) << c.x << "," << c.y;
    }
}

TEST(SdlInputMapping, KeysTheGameReadsMapToTheirCodesAndOthersToNone) {
    // Letters and digits are tried at both ends of their ranges. F1 has a code and F5 has none, so
    // the function keys do not map as a block.
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_END, KeyCode::End},
        {SDLK_BACKQUOTE, KeyCode::BackQuote},
        {SDLK_F1, KeyCode::F1},
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_F5, KeyCode::None},
        {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const auto& [sdl, expected] : cases) {
        EXPECT_EQ(SdlInputMapping::keyCodeOf(sdl), expected) << "SDL key " << sdl;
    }
}

TEST(SdlInputMapping, TheConsoleKeyIsNeverTypedIntoTheGame) {
    EXPECT_EQ(SdlInputMapping::withoutConsoleKeys("`"), "");
    EXPECT_EQ(SdlInputMapping::withoutConsoleKeys("pe`ar"), "pear");
    // The ë takes two bytes in UTF-8, and both must survive the filter.
    EXPECT_EQ(SdlInputMapping::withoutConsoleKeys("Zoë"), "Zoë");
}
