#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Vertical metrics of a font at one size, in pixels, y up from the baseline.
struct FontMetrics {
    float ascent = 0;  // above the baseline, positive
    float descent = 0; // below the baseline, negative
    float lineGap = 0;
    // Distance from one baseline to the next.
    float lineHeight() const { return ascent - descent + lineGap; }
};

// The outline box of a glyph relative to the pen on the baseline, in pixels, y up. Empty for
// glyphs that draw nothing (spaces).
struct GlyphBox {
    float xMin = 0;
    float yMin = 0;
    float xMax = 0;
    float yMax = 0;
    bool empty() const { return xMax <= xMin || yMax <= yMin; }
};

// A font file failed to load; the message names the path and the problem.
class FontLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A TrueType font (through stb_truetype) measured at any pixel size, where the size is the em
// height in pixels. Works without a display: layout and the game's text measurements use it
// headless. Code points the font lacks measure as its missing-glyph box.
class Font {
public:
    static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads a TTF file; throws FontLoadError naming the path when it is missing or not a font.
    static std::shared_ptr<const Font> load(const std::filesystem::path& path);
    // The game's default font (DejaVu Sans Bold), loaded on first use and shared afterwards.
    static std::shared_ptr<const Font> defaultFont();

    const std::filesystem::path& path() const { return filePath; }
    FontMetrics metrics(float pixelSize) const;
    // Horizontal pen advance of one code point.
    float advance(char32_t codepoint, float pixelSize) const;
    // Extra advance between two neighbouring code points (usually 0 or negative).
    float kerning(char32_t left, char32_t right, float pixelSize) const;
    GlyphBox glyphBox(char32_t codepoint, float pixelSize) const;
    bool hasGlyph(char32_t codepoint) const;

private:
    struct Impl;
    struct GlyphInfo;
    Font(std::filesystem::path path, std::vector<unsigned char> data);
    const GlyphInfo& glyph(char32_t codepoint) const;
    float scale(float pixelSize) const;
    const std::vector<unsigned char>& fileData() const;

    std::filesystem::path filePath;
    std::unique_ptr<Impl> impl;

    friend class GlyphAtlas;
};

} // namespace engine
