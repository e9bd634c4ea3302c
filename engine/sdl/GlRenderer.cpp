/*
 * Draws a whole frame: it sorts the canvases by how they are shown, draws the cameras that have a
 * target texture, then the cameras of the window or given target, and last the flat canvases on
 * top. Overlay panels are examined before any drawing, so that what they hide can be skipped. The
 * lists filled while sorting are members, cleared and filled anew on each render. The helpers at
 * the end wait for the GPU and read the finished picture back.
 */
#include "engine/sdl/GlRenderer.h"

#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/sdl/GlRenderTarget.h"
#include "engine/sdl/QuadBatch.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/TextureLibrary.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

namespace engine {
namespace {

// Overlay canvases are flat, but their objects may stand a little in front or behind.
constexpr float OVERLAY_DEPTH = 10000;
constexpr float SAME_POSE = 1e-3f;
const Color NO_CAMERA_COLOR{0.05f, 0.05f, 0.08f, 1};

// Compared with small tolerances, since the view is a separate set of values rather than a
// reference to the camera.
bool sameView(const Camera& camera, const CameraView& view) {
    return glm::length(camera.transform().position() - view.position) < SAME_POSE &&
           Rotation::angle(camera.transform().rotation(), view.rotation) < 0.05f &&
           std::fabs(camera.fieldOfView - view.fieldOfView) < SAME_POSE;
}

// A camera's matrices rebuilt from what a canvas knows of it, for a canvas whose camera is not
// one of the drawing cameras.
Mat4 viewProjectionOf(const CameraView& view) {
    const Mat4 pose = glm::translate(Mat4(1), view.position) * glm::mat4_cast(view.rotation);
    // The pose looks along +z while glm::perspective expects the view along -z, so z is mirrored
    // after the inverse pose.
    const Mat4 eye = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
    // A view without height gets an aspect of 1 rather than a division by zero.
    const float aspect = view.pixelRect.height > 0 ? view.pixelRect.width / view.pixelRect.height : 1.0f;
    return glm::perspective(glm::radians(view.fieldOfView), aspect, 0.3f, 1000.0f) * eye;
}

} // namespace

// Later parts are handed the earlier ones, so the batch and the textures must exist before the
// text, UI and scene renderers are made.
GlRenderer::GlRenderer()
    : quads(std::make_unique<QuadBatch>()), textures(std::make_unique<TextureLibrary>()),
      text(std::make_unique<TextRenderer>(*quads)),
      ui(std::make_unique<UiRenderer>(*quads, *text, *textures)),
      scene(std::make_unique<SceneRenderer>(*quads, *ui, *textures)) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::render(int width, int height, const GlRenderTarget* target) {
    quads->resetDrawCalls();
    int meshes = 0;
    triangles = 0;
    scene->collect();
    textures->forgetDeadTargets();

    // Canvases drawn through a camera go with the camera whose view they follow, lowest first.
    const std::vector<Canvas*> topmostFirst = Canvas::rootCanvasesTopmostFirst();
    const std::vector<Camera*> cameras = Camera::allCameras();
    overlays.clear();
    unmatched.clear();
    inWorld.clear();
    // Entry i belongs to cameras[i]. The inner lists are emptied one by one, since resize keeps
    // what the last frame left in them.
    canvasesByCamera.resize(cameras.size());
    for (std::vector<const Canvas*>& canvases : canvasesByCamera) {
        canvases.clear();
    }
    // Walked backwards, the topmost-first list gives every group its canvases lowest first, so
    // later ones paint over earlier ones.
    for (auto it = topmostFirst.rbegin(); it != topmostFirst.rend(); ++it) {
        Canvas* canvas = *it;
        if (!canvas->isDrawnThroughCamera()) {
            overlays.push_back(canvas);
            continue;
        }
        std::optional<CameraView> view = canvas->worldCamera ? canvas->worldCamera() : std::nullopt;
        if (!view) {
            // Without a view to follow, the canvas belongs to no single camera and is passed to
            // each camera drawn.
            inWorld.push_back(canvas);
            continue;
        }
        // Cameras with a target texture are left out, because a canvas matched to one would not be
        // drawn in the window.
        auto camera = std::find_if(cameras.begin(), cameras.end(),
                                   [&](const Camera* c) { return !c->targetTexture && sameView(*c, *view); });
        if (camera != cameras.end()) {
            canvasesByCamera[static_cast<std::size_t>(camera - cameras.begin())].push_back(canvas);
        } else {
            unmatched.emplace_back(canvas, *view);
        }
    }

    // An overlay's opaque panel over the whole window hides every camera, the canvases drawn with
    // them and the overlays under it; one over a camera's part of the window hides that camera.
    const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height),
                                   -OVERLAY_DEPTH, OVERLAY_DEPTH);
    const Vec4 window{0, 0, static_cast<float>(width), static_cast<float>(height)};
    // Fetched once per frame: the cover tests and the drawing below must use the same lists, as a
    // cover is remembered by its index in them.
    overlayGraphics.resize(overlays.size());
    for (std::size_t i = 0; i < overlays.size(); ++i) {
        overlayGraphics[i] = overlays[i]->graphicsInDrawOrder();
    }
    const std::optional<OverlayCover> windowCover = overlayCover(pixels, window, window);

    // These come first, so that their textures hold this frame's picture when the window's
    // contents use them. They are drawn even under a full cover, since the covering overlay may
    // itself show one.
    for (const Camera* camera : cameras) {
        if (camera->targetTexture) {
            GlRenderTarget& cameraTarget = textures->targetFor(*camera->targetTexture);
            cameraTarget.bind();
            scene->drawCamera(*camera, camera->pixelRect(), {}, inWorld);
            meshes += scene->meshDrawCalls();
            triangles += scene->trianglesDrawn();
        }
    }

    if (target != nullptr) {
        target->bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    // glClear leaves the depth buffer untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    glClearColor(NO_CAMERA_COLOR.r, NO_CAMERA_COLOR.g, NO_CAMERA_COLOR.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        const Camera* camera = cameras[i];
        if (!camera->targetTexture && !windowCover && !hiddenByOverlay(camera->pixelRect(), pixels, window)) {
            scene->drawCamera(*camera, camera->pixelRect(), canvasesByCamera[i], inWorld);
            meshes += scene->meshDrawCalls();
            triangles += scene->trianglesDrawn();
        }
    }

    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    // Canvases without a matching camera are still tested against the scene's depth but do not
    // write any, so they cannot block one another.
    glDepthMask(GL_FALSE);
    if (!windowCover) {
        for (const auto& [canvas, view] : unmatched) {
            ui->drawCanvas(*canvas, viewProjectionOf(view), static_cast<float>(height));
        }
    }
    // Overlays ignore depth altogether; their order alone decides what is on top.
    glDisable(GL_DEPTH_TEST);
    // Drawing starts at the covering graphic. If that is graphic 5 of canvas 2, canvases 0 and 1
    // are skipped, canvas 2 starts at 5 and later canvases are drawn whole.
    for (std::size_t i = windowCover ? windowCover->canvas : 0; i < overlays.size(); ++i) {
        const std::size_t first = windowCover && i == windowCover->canvas ? windowCover->graphic : 0;
        ui->drawCanvas(*overlays[i], overlayGraphics[i], first, pixels, static_cast<float>(height));
    }
    // Depth writes are switched back on for whatever draws next.
    glDepthMask(GL_TRUE);
    drawCalls = quads->drawCalls() + meshes;
}

std::optional<GlRenderer::OverlayCover> GlRenderer::overlayCover(const Mat4& pixels, Vec4 window, Vec4 area) {
    // Searched from the topmost overlay down, so the cover found leaves the least to draw. The
    // test lowers i before the body uses it, which lets an unsigned index reach 0 without
    // wrapping.
    for (std::size_t i = overlayGraphics.size(); i-- > 0;) {
        if (const std::optional<std::size_t> graphic =
                ui->coveringGraphic(overlayGraphics[i], pixels, window, area)) {
            return OverlayCover{i, *graphic};
        }
    }
    return std::nullopt;
}

bool GlRenderer::hiddenByOverlay(Vec4 viewport, const Mat4& pixels, Vec4 window) {
    // Only the part of the view inside the window is ever seen.
    const float left = std::max(viewport.x, 0.0f);
    // Rectangles are x, y, width, height. In a window 800 wide, a view at x -100 and 300 wide is
    // cut to 0 to 200.
    const float bottom = std::max(viewport.y, 0.0f);
    const float right = std::min(viewport.x + viewport.z, window.z);
    const float top = std::min(viewport.y + viewport.w, window.w);
    // With no part inside the window there is no area to test, so the view is not reported as
    // hidden.
    if (right <= left || top <= bottom) {
        return false;
    }
    return overlayCover(pixels, window, {left, bottom, right - left, top - bottom}).has_value();
}

void GlRenderer::waitUntilDrawn() {
    glFinish();
}

// Reads from the framebuffer bound at the time, so the caller binds the one it wants first.
std::vector<std::uint8_t> GlRenderer::readPixels(int width, int height) {
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        // GL gives the bottom row first, so row 0 is copied to row height - 1.
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row)),
                    rowBytes,
                    topDown.begin() +
                        static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(height - 1 - row)));
    }
    // Alpha left over from blending is replaced, which makes the image fully opaque.
    for (std::size_t alpha = 3; alpha < topDown.size(); alpha += 4) {
        topDown[alpha] = 255;
    }
    return topDown;
}

} // namespace engine
