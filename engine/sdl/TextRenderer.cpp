#include "engine/sdl/TextRenderer.h"

#include "engine/sdl/GlTexture.h"
#include "engine/sdl/QuadBatch.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

std::u32string printableAscii() {
    std::u32string codepoints;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        codepoints.push_back(c);
    }
    return codepoints;
}

} // namespace

TextRenderer::TextRenderer(QuadBatch& batch) : quads(batch) {}

TextRenderer::~TextRenderer() = default;

float TextRenderer::sizeStepFor(float screenPixels) {
    for (float step : SIZE_STEPS) {
        if (step >= screenPixels) {
            return step;
        }
    }
    return std::end(SIZE_STEPS)[-1];
}

TextRenderer::Page& TextRenderer::pageFor(const Font& font, float sizeStep) {
    auto key = std::make_pair(font.path().string(), sizeStep);
    auto found = pages.find(key);
    if (found == pages.end()) {
        found = pages.emplace(key, Page{}).first;
        found->second.codepoints = printableAscii();
        rebuild(found->second, font, sizeStep);
    }
    return found->second;
}

void TextRenderer::rebuild(Page& page, const Font& font, float sizeStep) {
    // The batch may still hold quads that sample the old texture.
    quads.flush();
    page.atlas = GlyphAtlas::build(font, sizeStep, page.codepoints);
    page.texture =
        std::make_unique<GlTexture>(page.atlas.width(), page.atlas.height(), GlTexture::Format::Coverage,
                                    page.atlas.pixels(), GlTexture::Wrap::Clamp, true);
}

void TextRenderer::ensureGlyphs(Page& page, const Font& font, const TextLayout& layout) {
    bool added = false;
    for (const CharacterQuad& quad : layout.quads()) {
        if (quad.visible && page.atlas.glyph(quad.codepoint) == nullptr &&
            page.codepoints.find(quad.codepoint) == std::u32string::npos) {
            page.codepoints.push_back(quad.codepoint);
            added = true;
        }
    }
    if (added) {
        rebuild(page, font, page.atlas.pixelSize());
    }
}

void TextRenderer::draw(const TextLayout& layout, const Font& font, const Mat4& toWorld, const Color& tint,
                        float pixelsPerUnit, const TextOutline& outline,
                        const std::optional<TextWindow>& window) {
    if (layout.quads().empty()) {
        return;
    }
    const float sizeStep = sizeStepFor(layout.fontSize() * pixelsPerUnit);
    Page& page = pageFor(font, sizeStep);
    ensureGlyphs(page, font, layout);

    if (outline.color.a > 0 && outline.width > 0) {
        // The rims go under every glyph, so one letter's rim never covers its neighbour. Each is
        // one quad whose shader lays the glyph's shape shifted eight ways round a circle (even on
        // diagonal strokes), instead of eight shifted copies of every glyph to shade.
        addGlyphs(page, layout, font, toWorld, tint, &outline, window);
    }
    addGlyphs(page, layout, font, toWorld, tint, nullptr, window);
}

void TextRenderer::addGlyphs(const Page& page, const TextLayout& layout, const Font& font,
                             const Mat4& toWorld, const Color& tint, const TextOutline* rim,
                             const std::optional<TextWindow>& window) {
    // Half a unit of slack, so a glyph that only touches a side with its edge still shows.
    constexpr float SLACK = 0.5f;
    const float atlasWidth = static_cast<float>(page.atlas.width());
    const float atlasHeight = static_cast<float>(page.atlas.height());
    for (const CharacterQuad& quad : layout.quads()) {
        const AtlasGlyph* glyph = quad.visible ? page.atlas.glyph(quad.codepoint) : nullptr;
        if (glyph == nullptr) {
            continue;
        }
        // The layout places the glyph's outline box; the atlas bitmap sits round the pen.
        if (window && (quad.bottomLeft.x - window->scroll < window->left - SLACK ||
                       quad.topRight.x - window->scroll > window->right + SLACK)) {
            continue;
        }
        const GlyphBox box = font.glyphBox(quad.codepoint, quad.fontSize);
        const Vec2 pen = quad.bottomLeft - Vec2(box.xMin, box.yMin) - Vec2(window ? window->scroll : 0, 0);
        const float scale = quad.fontSize / page.atlas.pixelSize();
        Vec2 low = pen + Vec2(glyph->left, glyph->bottom) * scale;
        Vec2 high = pen + Vec2(glyph->right, glyph->top) * scale;
        const float u0 = static_cast<float>(glyph->x0) / atlasWidth;
        const float u1 = static_cast<float>(glyph->x1) / atlasWidth;
        // Atlas rows run downwards: the glyph's top is its first row.
        const float vTop = static_cast<float>(glyph->y0) / atlasHeight;
        const float vBottom = static_cast<float>(glyph->y1) / atlasHeight;
        std::array<Vec2, 4> uvs{Vec2(u0, vBottom), Vec2(u0, vTop), Vec2(u1, vTop), Vec2(u1, vBottom)};
        Vec2 reach{0, 0};
        if (rim != nullptr) {
            // Texture units per layout unit, each way; rows run down as the layout's y runs up.
            const Vec2 perUnit{(u1 - u0) / std::max(high.x - low.x, 1e-6f),
                               (vBottom - vTop) / std::max(high.y - low.y, 1e-6f)};
            reach = perUnit * rim->width;
            low -= Vec2(rim->width);
            high += Vec2(rim->width);
            uvs = {Vec2(u0 - reach.x, vBottom + reach.y), Vec2(u0 - reach.x, vTop - reach.y),
                   Vec2(u1 + reach.x, vTop - reach.y), Vec2(u1 + reach.x, vBottom + reach.y)};
        }
        // A rim keeps its own colour but fades with the glyph it surrounds.
        const Color drawn = rim != nullptr ? Color{rim->color.r, rim->color.g, rim->color.b,
                                                   rim->color.a * quad.color.a * tint.a}
                                           : Color{quad.color.r * tint.r, quad.color.g * tint.g,
                                                   quad.color.b * tint.b, quad.color.a * tint.a};

        const std::array<Vec2, 4> corners{low, Vec2(low.x, high.y), high, Vec2(high.x, low.y)};
        std::array<QuadVertex, 4> vertices;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            vertices[i].position = Vec3(toWorld * Vec4(corners[i], 0, 1));
            vertices[i].uv = uvs[i];
            vertices[i].color = drawn;
            vertices[i].rimReach = reach;
            vertices[i].rimRect = Vec4(u0, vTop, u1, vBottom);
        }
        quads.add(vertices, page.texture.get(), QuadBlend::Alpha);
    }
}

} // namespace engine
