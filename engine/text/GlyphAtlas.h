#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;

// Where one glyph sits in an atlas and how to place it: `x0..y1` are pixel bounds in the atlas
// (y down, row 0 first); the offsets place that bitmap relative to the pen on the baseline in
// pixels, y up.
struct AtlasGlyph {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    float advance = 0;
};

// A single-channel (coverage) texture holding the glyphs of a set of code points at one pixel
// size, packed by stb_truetype; the window's renderer uploads it and draws text quads from it.
class GlyphAtlas {
public:
    // Packs the glyphs of `codepoints` (duplicates ignored) into the smallest power-of-two square
    // atlas, starting at `startSize`, that holds them all.
    static GlyphAtlas build(const Font& font, float pixelSize, std::u32string_view codepoints,
                            int startSize = 256);

    int width() const { return atlasWidth; }
    int height() const { return atlasHeight; }
    float pixelSize() const { return size; }
    // Row-major coverage, width() × height() bytes.
    const std::vector<std::uint8_t>& pixels() const { return coverage; }
    // The glyph of a code point, or nullptr when it was not packed.
    const AtlasGlyph* glyph(char32_t codepoint) const;

private:
    int atlasWidth = 0;
    int atlasHeight = 0;
    float size = 0;
    std::vector<std::uint8_t> coverage;
    std::unordered_map<char32_t, AtlasGlyph> glyphs;
};

} // namespace engine
