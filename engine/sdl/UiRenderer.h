#pragma once

#include "engine/math/Vec.h"
#include "engine/sdl/TextRenderer.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

class Canvas;
class GlTexture;
class Graphic;
class Image;
class QuadBatch;
class RawImage;
class Text;
class TextMesh;
class TextRenderer;
class TextureLibrary;

// Draws the graphics of a root canvas (images with their sprite outlines and fills, raw images,
// texts with their rich-text colours) in the canvas's drawing order, faded by the canvas groups
// above them, through a given projection: window pixels for overlays, a camera's for canvases
// drawn through one.
class UiRenderer {
public:
    UiRenderer(QuadBatch& batch, TextRenderer& text, TextureLibrary& textures);

    // Adds every active graphic of `root` to the batch; `viewportHeight` (pixels) sizes glyphs.
    void drawCanvas(const Canvas& root, const Mat4& viewProjection, float viewportHeight);
    // As drawCanvas with the canvas's graphics in drawing order already at hand, from the one at
    // `first` on (those under it are hidden), then the 3D texts standing on the canvas.
    void drawCanvas(const Canvas& root, const std::vector<Graphic*>& graphics, std::size_t first,
                    const Mat4& viewProjection, float viewportHeight);

    // The index in `graphics` (a root canvas's, in drawing order) of the topmost one that surely
    // hides every pixel of `area` (x, y, width, height in pixels) when `viewProjection` places it
    // in `viewport` (pixels): a plain image, a rectangle without a picture, wholly opaque once its
    // canvas groups are counted, spanning the area. Nothing when none surely does.
    std::optional<std::size_t> coveringGraphic(const std::vector<Graphic*>& graphics,
                                               const Mat4& viewProjection, Vec4 viewport, Vec4 area);
    // The four corners of a graphic's rectangle in the world.
    static std::array<Vec3, 4> worldCorners(const Graphic& graphic);
    // Adds a 3D text to the batch, turned so that its lines run along `right` and its letters
    // stand along `up` (the camera's axes for a text in the scene, so it reads from any side; the
    // canvas's for a text on a canvas).
    void drawTextMesh(const TextMesh& textMesh, const Mat4& viewProjection, float viewportHeight, Vec3 right,
                      Vec3 up);

    // The 3D texts that stand on canvases this frame, each with its root canvas (gathered once a
    // frame by the scene renderer); drawCanvas draws those of its canvas over the graphics.
    void setCanvasTextMeshes(const std::vector<std::pair<const Canvas*, const TextMesh*>>& onCanvases) {
        canvasTexts.assign(onCanvases.begin(), onCanvases.end());
    }

    // Screen pixels covered by one unit of the y axis of `toWorld` where its origin is seen.
    static float pixelsPerUnit(const Mat4& toWorld, const Mat4& viewProjection, float viewportHeight);

private:
    void drawImage(const Image& image);
    // True when `image` is drawn as one plain rectangle of its colour, hiding what lies under it.
    bool isOpaqueRectangle(const Image& image);
    void drawRawImage(const RawImage& image);
    // A sliced image: its nine pieces from the sprite's picture, corners at their size.
    void drawSliced(const Image& image, const GlTexture& picture, const Color& color);
    void drawText(const Text& text, const Mat4& viewProjection, float viewportHeight);
    void drawCaret(const Text& text, const Mat4& toWorld, const Color& tint,
                   const std::optional<TextWindow>& window);

    QuadBatch& quads;
    TextRenderer& texts;
    TextureLibrary& library;
    std::vector<std::pair<const Canvas*, const TextMesh*>> canvasTexts;
};

} // namespace engine
