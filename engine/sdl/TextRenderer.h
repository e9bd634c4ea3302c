#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/text/GlyphAtlas.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Font;
class GlTexture;
class QuadBatch;
class TextLayout;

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

    // Adds the visible glyphs of `layout`, made with `font`, to the batch. `toWorld` takes layout
    // units to the batch's space; each glyph's colour is multiplied by `tint`; `pixelsPerUnit` is
    // how many screen pixels one layout unit covers, which picks the atlas.
    void draw(const TextLayout& layout, const Font& font, const Mat4& toWorld, const Color& tint,
              float pixelsPerUnit);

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

    QuadBatch& quads;
    // Keyed by the font's file, so a font loaded twice shares its atlases.
    std::map<std::pair<std::string, float>, Page> pages;
};

} // namespace engine
