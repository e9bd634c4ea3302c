#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

#include <memory>
#include <vector>

namespace engine {

class RenderTexture;

// A part of a camera's target in fractions of its size, from the bottom-left corner.
struct ViewportRect {
    float x = 0;
    float y = 0;
    float width = 1;
    float height = 1;
    bool operator==(const ViewportRect&) const = default;
};

// What a camera fills its viewport with before drawing.
enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

// A view into the scene from the object's position along its forward (+z) axis, y up. It draws
// the objects on the layers of `cullingMask` into its viewport of the screen, or of
// `targetTexture` when one is set. Plain data for the renderer, plus the conversions between
// world, viewport and screen points. Screen points are pixels from the bottom-left corner; the z
// of a viewport or screen point is the distance in front of the camera in world units.
class Camera : public Component {
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    Camera();
    ~Camera() override;

    bool isPassive() const override { return true; }

    // The first active and enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // Every active and enabled camera in drawing order (lower `depth` first, then creation order).
    static std::vector<Camera*> allCameras();

    // Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    ViewportRect rect;
    // Bit i set: objects on layer i are drawn.
    int cullingMask = ~0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    // Cameras with a higher depth draw later, over the others.
    float depth = 0;
    bool orthographic = false;
    // Half the viewport's height in world units, when orthographic.
    float orthographicSize = 5;
    // Also render a depth texture for effects that read it.
    bool renderDepthTexture = false;
    // Where the camera draws; the screen when null.
    std::shared_ptr<RenderTexture> targetTexture;

    // The viewport in pixels of the target (x, y, width, height).
    Vec4 pixelRect() const;
    // Width over height of the viewport.
    float aspect() const;

    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    Vec3 screenToViewportPoint(const Vec3& screen) const;
    Vec3 viewportToScreenPoint(const Vec3& viewport) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 screenToWorldPoint(const Vec3& screen) const;

    // World to eye space as OpenGL expects it (looking down -z).
    Mat4 viewMatrix() const;
    // Eye space to OpenGL clip space for this camera's projection and aspect.
    Mat4 projectionMatrix() const;

private:
    // Half the viewport's size in world units at distance 1 (perspective) or at any distance
    // (orthographic).
    Vec2 halfExtentsAtUnitDistance() const;
};

} // namespace engine
