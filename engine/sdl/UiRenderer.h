#pragma once

#include "engine/math/Vec.h"
#include "engine/sdl/TextRenderer.h"

#include <optional>
#include <utility>
#include <vector>

namespace engine {

class Canvas;
class GlTexture;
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
