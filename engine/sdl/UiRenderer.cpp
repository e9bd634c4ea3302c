#include "engine/sdl/UiRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/sdl/QuadBatch.h"
#include "engine/sdl/SpriteLibrary.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/TextureLibrary.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

namespace engine {
namespace {

constexpr const char* FONT_FOLDER = "/usr/share/fonts/truetype/dejavu";

// The corners of a rectangle in the order quads take them: lower-left, upper-left, upper-right,
// lower-right.
std::array<Vec2, 4> cornersOf(const Rect& rect) {
    return {rect.min(), Vec2(rect.x, rect.y + rect.height), rect.max(), Vec2(rect.x + rect.width, rect.y)};
}

// The four corners of `rect` (a rectangle of the element's own space) as quad vertices: placed
// in the world, with their texture corners, their place from `center` and one colour.
std::array<QuadVertex, 4> quadOf(const Mat4& toWorld, const Rect& rect, const std::array<Vec2, 4>& uvs,
                                 Vec2 center, const Color& color) {
    const std::array<Vec2, 4> corners = cornersOf(rect);
    std::array<QuadVertex, 4> vertices;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        vertices[i].position = Vec3(toWorld * Vec4(corners[i], 0, 1));
        vertices[i].uv = uvs[i];
        vertices[i].local = corners[i] - center;
        vertices[i].color = color;
    }
    return vertices;
}

// A 3D text's font by file name (a path, or a file of the system's DejaVu folder); the default
// font when the name is empty or cannot be loaded.
const Font& fontNamed(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const Font>> loaded;
    if (name.empty()) {
        return *Font::defaultFont();
    }
    auto found = loaded.find(name);
    if (found == loaded.end()) {
        std::shared_ptr<const Font> font;
        std::filesystem::path path = name;
        if (!std::filesystem::exists(path)) {
            path = std::filesystem::path(FONT_FOLDER) / name;
        }
        try {
            font = Font::load(path);
        } catch (const FontLoadError& failure) {
            Log::warning(std::string("3D text falls back to the default font: ") + failure.what());
            font = Font::defaultFont();
        }
        found = loaded.emplace(name, std::move(font)).first;
    }
    return *found->second;
}

// True when the convex quad `quad` (corners in turn round its edge, either way round) holds every
// point of `points`, edges included.
bool quadHolds(const std::array<Vec2, 4>& quad, const std::array<Vec2, 4>& points) {
    float turn = 0;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const Vec2 a = quad[i];
        const Vec2 b = quad[(i + 1) % quad.size()];
        const float cross = (b.x - a.x) * (quad[(i + 2) % quad.size()].y - a.y) -
                            (b.y - a.y) * (quad[(i + 2) % quad.size()].x - a.x);
        turn += cross;
    }
    if (std::fabs(turn) <= 1e-6f) {
        return false;
    }
    const float side = turn > 0 ? 1.0f : -1.0f;
    for (const Vec2& point : points) {
        for (std::size_t i = 0; i < quad.size(); ++i) {
            const Vec2 a = quad[i];
            const Vec2 b = quad[(i + 1) % quad.size()];
            if (side * ((b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x)) < 0) {
                return false;
            }
        }
    }
    return true;
}

TextAnchor verticalWith(TextMesh::Anchor anchor, TextMesh::Alignment alignment) {
    const int row = static_cast<int>(anchor) / 3;
    const int column = static_cast<int>(alignment);
    return static_cast<TextAnchor>(row * 3 + column);
}

} // namespace

UiRenderer::UiRenderer(QuadBatch& batch, TextRenderer& text, TextureLibrary& textures)
    : quads(batch), texts(text), library(textures) {}

float UiRenderer::pixelsPerUnit(const Mat4& toWorld, const Mat4& viewProjection, float viewportHeight) {
    const Vec4 origin = viewProjection * toWorld * Vec4(0, 0, 0, 1);
    const Vec4 above = viewProjection * toWorld * Vec4(0, 1, 0, 1);
    if (origin.w <= 1e-6f || above.w <= 1e-6f) {
        return 1;
    }
    const Vec2 a = Vec2(origin) / origin.w;
    const Vec2 b = Vec2(above) / above.w;
    return glm::length(b - a) * viewportHeight / 2;
}

void UiRenderer::drawCanvas(const Canvas& root, const Mat4& viewProjection, float viewportHeight) {
    drawCanvas(root, root.graphicsInDrawOrder(), 0, viewProjection, viewportHeight);
}

void UiRenderer::drawCanvas(const Canvas& root, const std::vector<Graphic*>& graphics, std::size_t first,
                            const Mat4& viewProjection, float viewportHeight) {
    quads.begin(viewProjection);
    for (std::size_t i = first; i < graphics.size(); ++i) {
        const Graphic* graphic = graphics[i];
        if (graphic->isDestroyPending()) {
            continue;
        }
        if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            drawText(*text, viewProjection, viewportHeight);
        } else if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            drawImage(*image);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(graphic)) {
            drawRawImage(*raw);
        }
    }
    // 3D texts placed on the canvas stand over its graphics.
    const Vec3 right = root.transform().right();
    const Vec3 up = root.transform().up();
    for (const auto& [canvas, text] : canvasTexts) {
        if (canvas == &root) {
            drawTextMesh(*text, viewProjection, viewportHeight, right, up);
        }
    }
    quads.flush();
}

std::array<Vec3, 4> UiRenderer::worldCorners(const Graphic& graphic) {
    const Mat4 toWorld = graphic.rectTransform().localToWorldMatrix();
    const std::array<Vec2, 4> corners = cornersOf(graphic.rectTransform().rect());
    std::array<Vec3, 4> world;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        world[i] = Vec3(toWorld * Vec4(corners[i], 0, 1));
    }
    return world;
}

bool UiRenderer::isOpaqueRectangle(const Image& image) {
    // Whatever drawImage would draw other than one flat opaque rectangle: a cut-out outline, a
    // partial fill, slices or a picture (which may have see-through pixels), a faded colour.
    const Rect rect = image.rectTransform().rect();
    return !image.isDestroyPending() && image.type == ImageType::Simple && rect.width != 0 &&
           rect.height != 0 && SpriteLibrary::lookOf(image.sprite).shape == SpriteShape::Rectangle &&
           image.drawnColor().a >= 1 && library.find(image.sprite) == nullptr;
}

std::optional<std::size_t> UiRenderer::coveringGraphic(const std::vector<Graphic*>& graphics,
                                                       const Mat4& viewProjection, Vec4 viewport, Vec4 area) {
    // A pixel is drawn when its centre, half a pixel inside the area's edge, is covered: the
    // corners a little inside leave room for rounding, so a panel that ends exactly at the edge
    // of the window still counts.
    constexpr float INSET = 0.25f;
    const float left = area.x + INSET;
    const float bottom = area.y + INSET;
    const float right = area.x + area.z - INSET;
    const float top = area.y + area.w - INSET;
    const std::array<Vec2, 4> wanted{Vec2(left, bottom), Vec2(left, top), Vec2(right, top),
                                     Vec2(right, bottom)};
    for (std::size_t i = graphics.size(); i-- > 0;) {
        const auto* image = dynamic_cast<const Image*>(graphics[i]);
        if (image == nullptr || image->type != ImageType::Simple) {
            continue;
        }
        // The rectangle's corners on the screen; all in front of the eye, so its outline stays a
        // convex quad there.
        std::array<Vec2, 4> onScreen;
        bool inFront = true;
        const std::array<Vec3, 4> corners = worldCorners(*image);
        for (std::size_t c = 0; c < corners.size(); ++c) {
            const Vec4 clip = viewProjection * Vec4(corners[c], 1);
            if (clip.w <= 1e-6f) {
                inFront = false;
                break;
            }
            const Vec2 device = Vec2(clip) / clip.w;
            onScreen[c] =
                Vec2(viewport.x, viewport.y) + (device + Vec2(1)) / 2.0f * Vec2(viewport.z, viewport.w);
        }
        // The outline first: most graphics are small, and the look takes longer to tell.
        if (inFront && quadHolds(onScreen, wanted) && isOpaqueRectangle(*image)) {
            return i;
        }
    }
    return std::nullopt;
}

void UiRenderer::drawImage(const Image& image) {
    const Color color = image.drawnColor();
    Rect rect = image.rectTransform().rect();
    if (color.a <= 0 || rect.width == 0 || rect.height == 0) {
        return;
    }
    if (image.type == ImageType::Sliced) {
        if (const GlTexture* picture = library.find(image.sprite)) {
            drawSliced(image, *picture, color);
            return;
        }
    }
    const SpriteLook look = SpriteLibrary::lookOf(image.sprite);
    if (image.preserveAspect && (look.shape == SpriteShape::Ellipse || look.shape == SpriteShape::Diamond ||
                                 look.shape == SpriteShape::Ring)) {
        // Round and diamond shapes keep their proportions: a square in the middle of the rectangle.
        const float side = std::min(std::fabs(rect.width), std::fabs(rect.height));
        const Vec2 center = rect.center();
        rect = {center.x - side / 2, center.y - side / 2, side, side};
    }
    const Vec2 center = rect.center();
    const Vec2 half{std::fabs(rect.width) / 2, std::fabs(rect.height) / 2};
    const Vec4 shape{static_cast<float>(look.shape),
                     SpriteLibrary::cornerRadius(look, rect.width, rect.height), half.x, half.y};
    Vec4 fill{1, 0, 0, 0};
    if (image.type == ImageType::Filled) {
        fill = {std::clamp(image.fillAmount, 0.0f, 1.0f), static_cast<float>(image.fillMethod),
                static_cast<float>(image.fillOrigin), image.fillClockwise ? 1.0f : 0.0f};
        if (fill.x >= 1) {
            fill.x = 1;
        }
    }
    const std::array<Vec2, 4> uvs{Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
    std::array<QuadVertex, 4> vertices =
        quadOf(image.rectTransform().localToWorldMatrix(), rect, uvs, center, color);
    for (QuadVertex& vertex : vertices) {
        vertex.shape = shape;
        vertex.fill = fill;
    }
    quads.add(vertices, library.find(image.sprite), QuadBlend::Alpha);
}

void UiRenderer::drawSliced(const Image& image, const GlTexture& picture, const Color& color) {
    const Mat4 toWorld = image.rectTransform().localToWorldMatrix();
    const Vec2 center = image.rectTransform().rect().center();
    for (const ImageSlice& piece : image.slices()) {
        quads.add(quadOf(toWorld, piece.position, cornersOf(piece.uv), center, color), &picture,
                  QuadBlend::Alpha);
    }
}

void UiRenderer::drawRawImage(const RawImage& image) {
    const Color color = image.drawnColor();
    const Rect rect = image.rectTransform().rect();
    if (color.a <= 0 || rect.width == 0 || rect.height == 0) {
        return;
    }
    // Render textures hold their first row at the bottom, as the screen does.
    quads.add(quadOf(image.rectTransform().localToWorldMatrix(), rect, cornersOf(image.uvRect), rect.center(),
                     color),
              library.find(image.texture), QuadBlend::Alpha);
}

void UiRenderer::drawText(const Text& text, const Mat4& viewProjection, float viewportHeight) {
    if (text.text.empty() && !text.caret) {
        return;
    }
    const float alpha = CanvasGroup::alphaFor(text.gameObject());
    const Color tint{text.tint.r, text.tint.g, text.tint.b, text.tint.a * alpha};
    if (tint.a <= 0) {
        return;
    }
    const Font& font = text.font ? *text.font : *Font::defaultFont();
    const Mat4 toWorld = text.rectTransform().localToWorldMatrix();
    const Rect area = text.rectTransform().rect();
    std::optional<TextWindow> window;
    if (text.clipHorizontally || text.horizontalScroll != 0) {
        window = text.clipHorizontally ? TextWindow{text.horizontalScroll, area.x, area.x + area.width}
                                       : TextWindow{text.horizontalScroll, -std::numeric_limits<float>::max(),
                                                    std::numeric_limits<float>::max()};
    }
    texts.draw(text.layout(), font, toWorld, tint, pixelsPerUnit(toWorld, viewProjection, viewportHeight),
               {text.outlineColor, text.outlineWidth}, window);
    if (text.caret) {
        drawCaret(text, toWorld, tint, window);
    }
}

void UiRenderer::drawCaret(const Text& text, const Mat4& toWorld, const Color& tint,
                           const std::optional<TextWindow>& window) {
    Rect bar = text.caretRect(*text.caret);
    if (window) {
        bar.x -= window->scroll;
        // Kept inside the field even when the caret sits right on its edge.
        bar.x = std::clamp(bar.x, window->left, std::max(window->left, window->right - bar.width));
    }
    const Color color{text.color.r * tint.r, text.color.g * tint.g, text.color.b * tint.b,
                      text.color.a * tint.a};
    quads.add(quadOf(toWorld, bar, {}, bar.center(), color), nullptr, QuadBlend::Alpha);
}

void UiRenderer::drawTextMesh(const TextMesh& textMesh, const Mat4& viewProjection, float viewportHeight,
                              Vec3 right, Vec3 up) {
    if (textMesh.text.empty() || textMesh.color.a <= 0) {
        return;
    }
    const Font& font = fontNamed(textMesh.font);
    TextSettings settings;
    settings.fontSize = static_cast<float>(textMesh.fontSize);
    settings.color = textMesh.color;
    settings.alignment = verticalWith(textMesh.anchor, textMesh.alignment);
    settings.richText = textMesh.richText;
    settings.wrap = false;
    settings.lineSpacing = textMesh.lineSpacing;
    // Lines line up inside a box as wide as the widest one, and the anchor picks the point of that
    // box that sits on the object's origin.
    const float width = TextLayout::build(font, textMesh.text, settings).size().x;
    const int column = static_cast<int>(textMesh.anchor) % 3;
    settings.rectMin = {-width * static_cast<float>(column) / 2, 0};
    settings.rectSize = {width, 0};
    const TextLayout layout = TextLayout::build(font, textMesh.text, settings);

    const float unitsPerPixel = textMesh.characterSize / TextMesh::PIXELS_PER_UNIT;
    const Vec3 scale = textMesh.transform().lossyScale();
    Mat4 toWorld(1);
    toWorld[0] = Vec4(right * (scale.x * unitsPerPixel), 0);
    toWorld[1] = Vec4(up * (scale.y * unitsPerPixel), 0);
    toWorld[2] = Vec4(glm::cross(right, up), 0);
    toWorld[3] = Vec4(textMesh.transform().position(), 1);
    const float alpha = CanvasGroup::alphaFor(textMesh.gameObject());
    texts.draw(layout, font, toWorld, Color(1, 1, 1, alpha),
               pixelsPerUnit(toWorld, viewProjection, viewportHeight),
               {textMesh.outlineColor, textMesh.outlineWidth});
}

} // namespace engine
