#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/text/TextSettings.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

class Font;

// Where one code point of the source ended up, in the rectangle's units, y up. Tags and line
// breaks get an empty quad at the pen position where they stand, so quad i always belongs to
// code point i of the source.
struct CharacterQuad {
    Vec2 bottomLeft{0, 0};
    Vec2 topRight{0, 0};
    char32_t codepoint = 0;
    Color color;
    float fontSize = 0;
    int line = 0;
    // Where the pen stood before this character and how far it moved on (a caret before the
    // character stands at penX, after it at penX + advance).
    float penX = 0;
    float advance = 0;
    // Draws a glyph (false for tags, spaces and line breaks).
    bool visible = false;
    bool isTag = false;
};

// One laid-out line.
struct TextLine {
    float left = 0;
    float width = 0; // trailing spaces excluded
    float baseline = 0;
    float height = 0; // distance to the next baseline
};

// A string laid out with a font inside a rectangle: lines broken by "\n" and by wrapping, aligned
// horizontally per line and vertically as a block, rich-text styles applied. Text that does not
// fit overflows the rectangle (nothing is cut).
class TextLayout {
public:
    static TextLayout build(const Font& font, std::string_view text, const TextSettings& settings);

    // One quad per code point of the source text.
    const std::vector<CharacterQuad>& quads() const { return characterQuads; }
    const std::vector<TextLine>& lines() const { return textLines; }
    // The font size used (the fitted one with best fit).
    float fontSize() const { return usedSize; }
    // Width of the widest line and height of all lines.
    Vec2 size() const { return extent; }

private:
    std::vector<CharacterQuad> characterQuads;
    std::vector<TextLine> textLines;
    float usedSize = 0;
    Vec2 extent{0, 0};
};

} // namespace engine
