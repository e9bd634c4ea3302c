#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

// Enabled canvases in the order they were enabled; later ones sort above earlier ones of the
// same order.
std::vector<Ref<Canvas>>& registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// Moves on whenever a canvas is enabled or disabled, which may make the canvases below it roots or
// not.
std::uint64_t canvasChanges = 0;

void collectGraphics(const Transform& node, std::vector<Graphic*>& out) {
    if (!node.gameObject().activeInHierarchy()) {
        return;
    }
    if (Graphic* graphic = node.gameObject().getComponent<Graphic>(); graphic && graphic->enabled()) {
        out.push_back(graphic);
    }
    for (const Transform* child : node.children()) {
        collectGraphics(*child, out);
    }
}

Vec3 divided(const Vec3& a, const Vec3& b) {
    auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1.0f : v; };
    return {a.x / safe(b.x), a.y / safe(b.y), a.z / safe(b.z)};
}

} // namespace

void Canvas::onEnable() {
    ++canvasChanges;
    registry().push_back(Ref<Canvas>(this));
    refresh();
}

void Canvas::onDisable() {
    ++canvasChanges;
    std::erase_if(registry(), [this](const Ref<Canvas>& canvas) { return !canvas || canvas.get() == this; });
}

void Canvas::update() {
    refresh();
}

bool Canvas::isRootCanvas() const {
    // A canvas above that is switched while this one is inactive calls back nothing, but this
    // one's own onEnable moves the count on before it is used again.
    if (!isActiveAndEnabled()) {
        return !hasEnabledCanvasAbove();
    }
    const std::uint64_t hierarchy = Transform::hierarchyChanges();
    if (!rootChecked || rootCheckCanvasChanges != canvasChanges || rootCheckHierarchyChanges != hierarchy) {
        rootAtLastCheck = !hasEnabledCanvasAbove();
        rootCheckCanvasChanges = canvasChanges;
        rootCheckHierarchyChanges = hierarchy;
        rootChecked = true;
    }
    return rootAtLastCheck;
}

bool Canvas::hasEnabledCanvasAbove() const {
    const Transform* parent = transform().parent();
    for (const Transform* t = parent; t != nullptr; t = t->parent()) {
        for (const Canvas* canvas : t->gameObject().getComponents<Canvas>()) {
            if (canvas->enabled()) {
                return true;
            }
        }
    }
    return false;
}

Canvas& Canvas::rootCanvas() {
    return const_cast<Canvas&>(std::as_const(*this).rootCanvas());
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        for (const Canvas* canvas : t->gameObject().getComponents<Canvas>()) {
            if (canvas->enabled()) {
                root = canvas;
            }
        }
    }
    return *root;
}

RectTransform& Canvas::rectTransform() const {
    // Checked only in debug builds: layout asks for it several times a frame.
    assert(dynamic_cast<RectTransform*>(&transform()) && "a canvas needs a RectTransform");
    return static_cast<RectTransform&>(transform());
}

void Canvas::noteScalerChange() {
    ++canvasChanges;
}

const CanvasScaler* Canvas::scaler() const {
    // A scaler destroyed since leaves a dead reference, which reads as none.
    if (!scalerChecked || scalerCheckCanvasChanges != canvasChanges) {
        knownScaler = Ref<const CanvasScaler>(getComponent<CanvasScaler>());
        scalerCheckCanvasChanges = canvasChanges;
        scalerChecked = true;
    }
    return knownScaler.get();
}

float Canvas::scaleFactor() const {
    return rootCanvas().currentScale;
}
Rect Canvas::pixelRect() const {
    return rootCanvas().currentPixels;
}
bool Canvas::isDrawnThroughCamera() const {
    return rootCanvas().throughCamera;
}

std::optional<CameraView> Canvas::activeCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera || !worldCamera) {
        return std::nullopt;
    }
    return worldCamera();
}

void Canvas::refresh() {
    if (!isRootCanvas()) {
        return;
    }
    if (renderMode == RenderMode::WorldSpace) {
        // The scene places it; only the drawing order needs to know it goes with the 3D scene.
        currentScale = 1;
        throughCamera = true;
        lastLayout.reset();
        return;
    }
    std::optional<CameraView> camera = activeCamera();
    Rect pixels = camera
                      ? camera->pixelRect
                      : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    pixels.width = std::max(pixels.width, 1.0f);
    pixels.height = std::max(pixels.height, 1.0f);
    const CanvasScaler* canvasScaler = scaler();
    float scale = canvasScaler ? canvasScaler->computeScaleFactor(pixels.size()) : 1.0f;
    if (scale <= 0) {
        scale = 1;
    }
    // Every frame asks for a refresh (the canvas itself and the event system); most find nothing
    // changed.
    if (lastLayout && *lastLayout == layoutLeftBehind(pixels, camera, scale)) {
        return;
    }
    currentScale = scale;
    currentPixels = pixels;
    throughCamera = camera.has_value();

    RectTransform& root = rectTransform();
    if (root.anchorMin() != Vec2(0, 0) || root.anchorMax() != Vec2(0, 0)) {
        root.setAnchors({0, 0}, {0, 0});
    }
    if (root.pivot() != Vec2(0.5f, 0.5f)) {
        root.setPivot({0.5f, 0.5f});
    }
    root.setSizeDelta(pixels.size() / scale);

    const Transform* parent = root.parent();
    Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1, 1, 1);
    if (camera) {
        // The canvas fills the camera's view at planeDistance: its height in world units is the
        // height of the view frustum there.
        float worldHeight = 2 * planeDistance * std::tan(camera->fieldOfView * Mathf::Deg2Rad / 2);
        float unitsToWorld = worldHeight / (pixels.height / scale);
        Vec3 forward = Rotation::rotate(camera->rotation, Vec3(0, 0, 1));
        root.setPosition(camera->position + forward * planeDistance);
        root.setRotation(camera->rotation);
        root.setLocalScale(divided(Vec3(unitsToWorld), parentScale));
    } else {
        Vec2 center = pixels.center();
        root.setPosition({center.x, center.y, 0});
        root.setRotation(Rotation::identity());
        root.setLocalScale(divided(Vec3(scale), parentScale));
    }
    lastLayout = layoutLeftBehind(pixels, camera, scale);
}

Canvas::Layout Canvas::layoutLeftBehind(Rect pixels, const std::optional<CameraView>& camera,
                                        float scale) const {
    const RectTransform& root = rectTransform();
    return Layout{pixels,           camera,           scale,        planeDistance,   root.worldVersion(),
                  root.anchorMin(), root.anchorMax(), root.pivot(), root.sizeDelta()};
}

Vec2 Canvas::screenToCanvasPoint(Vec2 screenPoint) const {
    const Canvas& root = rootCanvas();
    return (screenPoint - root.currentPixels.center()) / root.currentScale;
}

Vec2 Canvas::canvasToScreenPoint(Vec2 canvasPoint) const {
    const Canvas& root = rootCanvas();
    return root.currentPixels.center() + canvasPoint * root.currentScale;
}

Vec2 Canvas::screenToLocalPoint(const Transform& target, Vec2 screenPoint) const {
    const Canvas& root = rootCanvas();
    Vec2 canvasPoint = screenToCanvasPoint(screenPoint);
    Vec3 world = root.transform().transformPoint({canvasPoint.x, canvasPoint.y, 0});
    return Vec2(target.inverseTransformPoint(world));
}

Vec2 Canvas::worldToScreenPoint(const Vec3& worldPoint) const {
    const Canvas& root = rootCanvas();
    return canvasToScreenPoint(Vec2(root.transform().inverseTransformPoint(worldPoint)));
}

std::vector<Graphic*> Canvas::graphicsInDrawOrder() const {
    std::vector<Graphic*> graphics;
    collectGraphics(rootCanvas().transform(), graphics);
    return graphics;
}

void Canvas::forceUpdateCanvases() {
    for (Canvas* canvas : rootCanvasesTopmostFirst()) {
        canvas->refresh();
    }
}

std::vector<Canvas*> Canvas::rootCanvasesTopmostFirst() {
    const std::vector<Ref<Canvas>>& all = registry();
    std::vector<Canvas*> roots;
    roots.reserve(all.size());
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Canvas* canvas = it->get();
        if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    const auto above = [](const Canvas* a, const Canvas* b) {
        bool aOverlay = !a->throughCamera;
        bool bOverlay = !b->throughCamera;
        if (aOverlay != bOverlay) {
            return aOverlay;
        }
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder > b->sortingOrder;
        }
        return !aOverlay && a->planeDistance < b->planeDistance;
    };
    // A stable insertion sort: a scene has a few dozen canvases at most, and this runs several
    // times a frame (std::stable_sort would take a buffer from the heap each time).
    for (std::size_t i = 1; i < roots.size(); ++i) {
        Canvas* moving = roots[i];
        std::size_t j = i;
        for (; j > 0 && above(moving, roots[j - 1]); --j) {
            roots[j] = roots[j - 1];
        }
        roots[j] = moving;
    }
    return roots;
}

} // namespace engine
