#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/text/GlyphAtlas.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class Font;
class GlTexture;
class QuadBatch;
class TextLayout;

// A rim round a text's glyphs: their shapes repeated in `color`, shifted `width` layout units each
// way, under the text. Alpha 0 or width 0 draws none.
struct TextOutline {
    Color color = Color::clear();
    float width = 0;
};

// The part of a line of text that shows: the layout moved left by `scroll`, and glyphs that then
// stand beyond `left` or `right` (the layout's units) left out.
struct TextWindow {
    float scroll = 0;
    float left = 0;
    float right = 0;
};

// Draws laid-out text as glyph quads from atlases of the font, one atlas per font and size step,
// so glyphs stay sharp from small labels to banner letters. Atlases grow as new characters turn
// up. Needs a current GL context for its whole life.
class TextRenderer {
public:
    // The glyph sizes atlases are made at; text picks the smallest at least as large as it shows.
    static constexpr float SIZE_STEPS[] = {16, 24, 32, 48, 64, 96, 128, 160};

    explicit TextRenderer(QuadBatch& batch);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Adds the visible glyphs of `layout`, made with `font`, to the batch, over their `outline`.
    // `toWorld` takes layout units to the batch's space; each glyph's colour (and the outline's
    // alpha) is multiplied by `tint`; `pixelsPerUnit` is how many screen pixels one layout unit
    // covers, which picks the atlas.
    void draw(const TextLayout& layout, const Font& font, const Mat4& toWorld, const Color& tint,
              float pixelsPerUnit, const TextOutline& outline = {},
              const std::optional<TextWindow>& window = std::nullopt);

    // The atlas size step for text shown `screenPixels` tall per em.
    static float sizeStepFor(float screenPixels);

private:
    struct Page {
        GlyphAtlas atlas;
        std::unique_ptr<GlTexture> texture;
        std::u32string codepoints;
    };

    Page& pageFor(const Font& font, float sizeStep);
    void ensureGlyphs(Page& page, const Font& font, const TextLayout& layout);
    void rebuild(Page& page, const Font& font, float sizeStep);
    // Adds one quad per visible glyph, or per glyph the quad of its `rim` (widened by the rim's
    // width and in its colour) when one is given; only the glyphs inside `window` when one is given.
    void addGlyphs(const Page& page, const TextLayout& layout, const Font& font, const Mat4& toWorld,
                   const Color& tint, const TextOutline* rim, const std::optional<TextWindow>& window);

    QuadBatch& quads;
    // Keyed by the font's file, so a font loaded twice shares its atlases.
    std::map<std::pair<std::string, float>, Page> pages;
};

} // namespace engine
