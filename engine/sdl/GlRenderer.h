#pragma once

#include "engine/math/Vec.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class GlRenderTarget;
class QuadBatch;
class SceneRenderer;
class TextRenderer;
class TextureLibrary;
class UiRenderer;
struct CameraView;

// Draws a whole frame of the loaded scenes with OpenGL: first the cameras that draw into render
// textures, then the cameras of the window by depth with the canvases drawn through them, then
// the overlay canvases by sorting order. What an overlay's opaque panel hides (a camera whose view
// it covers; everything under it when it covers the window) is not drawn. Needs a current OpenGL 3.3 core
// context for its whole life; a shader that does not build stops the start-up with a message naming it.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the frame of `width` by `height` pixels into `target`, or into the window's framebuffer
    // when there is none; the framebuffer drawn into stays bound.
    void render(int width, int height, const GlRenderTarget* target = nullptr);
    // The framebuffer's pixels as RGBA rows, top row first, fully opaque.
    static std::vector<std::uint8_t> readPixels(int width, int height);
    // Waits until everything drawn so far is on the framebuffer (benchmarks time whole frames).
    static void waitUntilDrawn();

    // Draw calls of interface quads and meshes in the last frame.
    int lastDrawCalls() const { return drawCalls; }
    // Mesh triangles drawn in the last frame.
    long lastTriangles() const { return triangles; }

private:
    // The topmost overlay graphic that hides an area: its canvas among the overlays and its place
    // among that canvas's graphics.
    struct OverlayCover {
        std::size_t canvas;
        std::size_t graphic;
    };
    std::optional<OverlayCover> overlayCover(const Mat4& pixels, Vec4 window, Vec4 area);
    // True when an overlay hides every pixel of `viewport` that lies in the window.
    bool hiddenByOverlay(Vec4 viewport, const Mat4& pixels, Vec4 window);

    std::unique_ptr<QuadBatch> quads;
    std::unique_ptr<TextureLibrary> textures;
    std::unique_ptr<TextRenderer> text;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<SceneRenderer> scene;
    // The frame's canvases, kept with their capacity: the overlays lowest first and the graphics
    // of each in drawing order; the canvases drawn through each camera (by its place among the
    // cameras), those whose camera is not drawn with what is known of its view, and the panels
    // standing in the world.
    std::vector<Canvas*> overlays;
    std::vector<std::vector<Graphic*>> overlayGraphics;
    std::vector<std::vector<const Canvas*>> canvasesByCamera;
    std::vector<std::pair<const Canvas*, CameraView>> unmatched;
    std::vector<const Canvas*> inWorld;
    int drawCalls = 0;
    long triangles = 0;
};

} // namespace engine
