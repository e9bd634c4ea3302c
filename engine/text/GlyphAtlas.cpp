/*
 * Rasterises a set of code points into one square coverage bitmap and records where each glyph
 * landed. Each attempt packs everything into an empty square and doubles the side when something
 * does not fit; the finished atlas is then only looked up. The font must stay alive during the
 * build, since its file bytes are read in place.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/text/Font.h"

#include <algorithm>
#include <stb_truetype.h>
#include <stdexcept>

namespace engine {

namespace {

constexpr int MAXIMUM_ATLAS_SIZE = 8192;

} // namespace

GlyphAtlas GlyphAtlas::build(const Font& font, float pixelSize, std::u32string_view codepoints,
                             int startSize) {
    // stb_truetype takes the code points as an int array; sorting first lets std::unique drop
    // every duplicate.
    std::vector<int> unique(codepoints.begin(), codepoints.end());
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());

    const std::vector<unsigned char>& fontData = font.fileData();
    std::vector<stbtt_packedchar> packed(unique.size());
    // With startSize 256 the sides tried are 256, 512, 1024, 2048, 4096 and 8192. Doubling keeps
    // the side a power of two only when startSize is one.
    for (int side = std::max(startSize, 16); side <= MAXIMUM_ATLAS_SIZE; side *= 2) {
        // A failed attempt may already have drawn some glyphs, so each side starts from a zeroed
        // bitmap.
        GlyphAtlas atlas;
        atlas.atlasWidth = atlas.atlasHeight = side;
        atlas.size = pixelSize;
        atlas.coverage.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        if (unique.empty()) {
            return atlas;
        }

        stbtt_pack_context context;
        // Stride 0 means tightly packed rows, and the padding of 1 keeps a pixel between
        // neighbouring glyphs.
        if (!stbtt_PackBegin(&context, atlas.coverage.data(), side, side, 0, 1, nullptr)) {
            throw std::runtime_error("glyph atlas: stb_truetype could not start packing");
        }
        stbtt_pack_range range{};
        range.font_size = STBTT_POINT_SIZE(pixelSize); // em size, as Font measures
        range.array_of_unicode_codepoints = unique.data();
        range.num_chars = static_cast<int>(unique.size());
        range.chardata_for_range = packed.data();
        bool fitted = stbtt_PackFontRanges(&context, fontData.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&context);
        if (!fitted) {
            continue;
        }
        for (std::size_t i = 0; i < unique.size(); ++i) {
            // `packed` runs parallel to `unique`. Negating also swaps the two vertical offsets:
            // yoff -12 and yoff2 3 become top 12 and bottom -3.
            const stbtt_packedchar& c = packed[i];
            // stb_truetype's offsets grow downwards; ours grow upwards like the layout's.
            atlas.glyphs[static_cast<char32_t>(unique[i])] =
                AtlasGlyph{c.x0, c.y0, c.x1, c.y1, c.xoff, -c.yoff2, c.xoff2, -c.yoff, c.xadvance};
        }
        return atlas;
    }
    throw std::runtime_error("glyph atlas: glyphs do not fit in the largest atlas");
}

const AtlasGlyph* GlyphAtlas::glyph(char32_t codepoint) const {
    auto found = glyphs.find(codepoint);
    return found == glyphs.end() ? nullptr : &found->second;
}

} // namespace engine
