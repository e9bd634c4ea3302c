/*
 * Loads a TrueType file into memory and answers measurements in pixels at any size. Glyph and
 * kerning data are read from the font's tables once per code point or pair, kept in font units,
 * and multiplied by the scale of the requested size on each call. The const measuring methods fill
 * those caches, so sharing one Font between threads needs outside locking.
 */
#include "engine/text/Font.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>
#include <unordered_map>

namespace engine {

// Unscaled font units, so that one cached entry serves every pixel size.
struct Font::GlyphInfo {
    int index = 0;
    int advance = 0;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

struct Font::Impl {
    // stbtt_fontinfo keeps a pointer into these bytes, so they must stay in place and unchanged
    // for as long as `info` is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    // stb_truetype looks glyphs and kerning pairs up in the font's tables on every call; layout
    // asks for the same few code points again and again.
    mutable std::unordered_map<char32_t, GlyphInfo> glyphs;
    mutable std::unordered_map<std::uint64_t, int> kernPairs;
};

Font::Font(std::filesystem::path path, std::vector<unsigned char> data)
    : filePath(std::move(path)), impl(std::make_unique<Impl>()) {
    impl->data = std::move(data);
    // Index 0 picks the first font of a collection; a negative offset means that the bytes are no
    // font format stb_truetype knows.
    int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        throw FontLoadError(fmt::format("Font {}: not a TrueType font", filePath));
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
}

Font::~Font() = default;

std::shared_ptr<const Font> Font::load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw FontLoadError(fmt::format("Font {}: file not found or unreadable", path));
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (data.empty()) {
        throw FontLoadError(fmt::format("Font {}: file is empty", path));
    }
    return std::shared_ptr<const Font>(new Font(path, std::move(data)));
}

std::shared_ptr<const Font> Font::defaultFont() {
    // A load that throws leaves the static unset, so the next call tries again.
    static std::shared_ptr<const Font> font = load(DEFAULT_PATH);
    return font;
}

// Pixels per font unit: with 2048 units to the em, size 16 gives 1/128, so an advance of 1024
// units measures 8 pixels.
float Font::scale(float pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(&impl->info, pixelSize);
}

// The returned reference stays valid while the cache grows: unordered_map does not move its
// elements, and none are erased here.
const Font::GlyphInfo& Font::glyph(char32_t codepoint) const {
    auto found = impl->glyphs.find(codepoint);
    if (found != impl->glyphs.end()) {
        return found->second;
    }
    GlyphInfo info;
    info.index = stbtt_FindGlyphIndex(&impl->info, static_cast<int>(codepoint));
    int leftBearing = 0;
    stbtt_GetGlyphHMetrics(&impl->info, info.index, &info.advance, &leftBearing);
    if (!stbtt_GetGlyphBox(&impl->info, info.index, &info.x0, &info.y0, &info.x1, &info.y1)) {
        info.x0 = info.y0 = info.x1 = info.y1 = 0;
    }
    return impl->glyphs.emplace(codepoint, info).first->second;
}

FontMetrics Font::metrics(float pixelSize) const {
    float s = scale(pixelSize);
    return {static_cast<float>(impl->ascent) * s, static_cast<float>(impl->descent) * s,
            static_cast<float>(impl->lineGap) * s};
}

float Font::advance(char32_t codepoint, float pixelSize) const {
    return static_cast<float>(glyph(codepoint).advance) * scale(pixelSize);
}

float Font::kerning(char32_t left, char32_t right, float pixelSize) const {
    // The left code point takes the high 32 bits, so order counts: A then V gives 0x4100000056,
    // and V then A is another key.
    std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
    auto found = impl->kernPairs.find(key);
    if (found == impl->kernPairs.end()) {
        int units = stbtt_GetGlyphKernAdvance(&impl->info, glyph(left).index, glyph(right).index);
        found = impl->kernPairs.emplace(key, units).first;
    }
    return static_cast<float>(found->second) * scale(pixelSize);
}

GlyphBox Font::glyphBox(char32_t codepoint, float pixelSize) const {
    const GlyphInfo& info = glyph(codepoint);
    float s = scale(pixelSize);
    return {static_cast<float>(info.x0) * s, static_cast<float>(info.y0) * s, static_cast<float>(info.x1) * s,
            static_cast<float>(info.y1) * s};
}

const std::vector<unsigned char>& Font::fileData() const {
    return impl->data;
}

bool Font::hasGlyph(char32_t codepoint) const {
    // Index 0 is the missing-glyph box, which stb_truetype returns for a code point the font
    // lacks.
    return glyph(codepoint).index != 0;
}

} // namespace engine
