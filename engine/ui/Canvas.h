#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class CanvasScaler;
class Graphic;
class RectTransform;
class Transform;

// How a canvas reaches the screen.
enum class RenderMode {
    // Drawn over everything; canvas units map straight onto window pixels.
    ScreenSpaceOverlay,
    // Placed `planeDistance` in front of a camera, filling its view; drawn with the 3D scene.
    ScreenSpaceCamera,
    // A panel in the 3D scene (a wall's screen): its own transform and size place it, one canvas
    // unit per local unit; drawn with the 3D scene and never hit by touches.
    WorldSpace,
};

// What a camera-drawn canvas needs to know of its camera.
struct CameraView {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    // Vertical, in degrees.
    float fieldOfView = 60;
    // The part of the window the camera draws to, in pixels.
    Rect pixelRect;

    bool operator==(const CameraView&) const = default;
};

// The root of a user-interface tree (on an object with a RectTransform). A root canvas sizes its
// rectangle to the screen area it covers, divided by its scale factor (from a CanvasScaler beside
// it, or 1), so its children lay out in the same units on every screen. Nested canvases are part
// of their root canvas. Root canvases are drawn, and hit by touches, by `sortingOrder` (higher on
// top), overlays above camera-drawn ones. Screen points are window pixels, origin bottom-left.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    float planeDistance = 100;
    int sortingOrder = 0;
    // The camera of a ScreenSpaceCamera canvas; while it is unset or gives nothing, the canvas is
    // drawn as an overlay.
    std::function<std::optional<CameraView>()> worldCamera;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // True when no canvas lies above this one.
    bool isRootCanvas() const;
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;
    RectTransform& rectTransform() const;
    // Pixels per canvas unit (of the root canvas).
    float scaleFactor() const;
    // The window area the root canvas covers, in pixels.
    Rect pixelRect() const;
    // True while the root canvas is drawn through its camera.
    bool isDrawnThroughCamera() const;
    // True when the root canvas stands in the 3D scene.
    bool isWorldSpace() const { return rootCanvas().renderMode == RenderMode::WorldSpace; }

    // A screen point in the root canvas's own space, and back.
    Vec2 screenToCanvasPoint(Vec2 screenPoint) const;
    Vec2 canvasToScreenPoint(Vec2 canvasPoint) const;
    // A screen point in the space of `target` (an object on this canvas), on its plane.
    Vec2 screenToLocalPoint(const Transform& target, Vec2 screenPoint) const;
    // Where a world point on this canvas appears on the screen.
    Vec2 worldToScreenPoint(const Vec3& worldPoint) const;

    // The active graphics of the root canvas, in drawing order (later ones on top).
    std::vector<Graphic*> graphicsInDrawOrder() const;
    // Sizes the root canvas's rectangle to the current screen, camera and scaler. Does nothing when
    // none of them, nor the root's rectangle and transform, changed since the last refresh.
    void refresh();

    // Refreshes every active root canvas (the event system does this before its raycasts; panels
    // that have just been shown call it to lay out at once).
    static void forceUpdateCanvases();
    // Active and enabled root canvases, topmost first.
    static std::vector<Canvas*> rootCanvasesTopmostFirst();

private:
    // What a layout was made from, and the root rectangle it left behind.
    struct Layout {
        Rect pixels;
        std::optional<CameraView> camera;
        float scale = 1;
        float planeDistance = 0;
        std::uint64_t rootWorldVersion = 0;
        Vec2 anchorMin{0, 0};
        Vec2 anchorMax{0, 0};
        Vec2 pivot{0, 0};
        Vec2 sizeDelta{0, 0};
        bool operator==(const Layout&) const = default;
    };

    std::optional<CameraView> activeCamera() const;
    bool hasEnabledCanvasAbove() const;
    const CanvasScaler* scaler() const;
    Layout layoutLeftBehind(Rect pixels, const std::optional<CameraView>& camera, float scale) const;
    // A scaler beside a canvas came, went or was switched: every canvas looks for its scaler again.
    static void noteScalerChange();
    friend class CanvasScaler;

    // Whether this canvas was a root at the last check, and the canvas and hierarchy changes that
    // check saw: every frame asks several times, and the answer only changes with them.
    mutable bool rootAtLastCheck = true;
    mutable std::uint64_t rootCheckCanvasChanges = 0;
    mutable std::uint64_t rootCheckHierarchyChanges = 0;
    mutable bool rootChecked = false;
    // The scaler beside this canvas as last looked up, and the canvas changes that lookup saw.
    mutable Ref<const CanvasScaler> knownScaler;
    mutable std::uint64_t scalerCheckCanvasChanges = 0;
    mutable bool scalerChecked = false;
    std::optional<Layout> lastLayout;
    float currentScale = 1;
    Rect currentPixels;
    bool throughCamera = false;
};

} // namespace engine
