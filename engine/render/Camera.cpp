/*
 * Cameras join a shared list when constructed and leave it when destroyed; the static lookups
 * filter that list. World points are turned into eye space by undoing the object's position and
 * rotation, then scaled so that the viewport spans 0 to 1, and the screen conversions map that
 * range onto pixelRect. The matrices take their projection from the same fields, for OpenGL's
 * conventions.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Points closer to the camera plane than this are treated as lying at this distance, so that
// the conversions never divide by zero.
constexpr float MINIMUM_DEPTH = 1e-6f;

// Never destroyed, so cameras torn down during static destruction still unregister safely.
std::vector<Camera*>& registry() {
    static auto* cameras = new std::vector<Camera*>();
    return *cameras;
}

// A camera waiting to be destroyed is still registered, so it has to be left out here.
bool drawing(const Camera& camera) {
    return camera.isActiveAndEnabled() && !camera.isDestroyPending();
}

// Keeps the sign, so a point just behind the camera stays behind: -1e-9 becomes -1e-6, while 0
// becomes 1e-6.
float safeDepth(float z) {
    return std::fabs(z) < MINIMUM_DEPTH ? (z < 0 ? -MINIMUM_DEPTH : MINIMUM_DEPTH) : z;
}

} // namespace

Camera::Camera() {
    registry().push_back(this);
}

Camera::~Camera() {
    auto& cameras = registry();
    // Erasing this way keeps the others in creation order, which main and allCameras depend on.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::main() {
    for (Camera* camera : registry()) {
        if (drawing(*camera) && camera->gameObject().compareTag(MAIN_CAMERA_TAG)) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> result;
    for (Camera* camera : registry()) {
        if (drawing(*camera)) {
            result.push_back(camera);
        }
    }
    // The sort must be stable to keep creation order among equal depths: depths 1, 0, 1 come out
    // as second, first, third.
    std::stable_sort(result.begin(), result.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return result;
}

Vec4 Camera::pixelRect() const {
    const float targetWidth = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float targetHeight = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    return {rect.x * targetWidth, rect.y * targetHeight, rect.width * targetWidth,
            rect.height * targetHeight};
}

float Camera::aspect() const {
    const Vec4 pixels = pixelRect();
    // A viewport without height counts as square, which avoids dividing by zero.
    return pixels.w > 0 ? pixels.z / pixels.w : 1.0f;
}

Vec2 Camera::halfExtentsAtUnitDistance() const {
    // At 60 degrees the half height is tan(30°), about 0.577, and a 16:9 viewport makes the half
    // width about 1.026.
    const float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec3 eye = Rotation::rotate(glm::inverse(transform().rotation()), world - transform().position());
    const Vec2 half = halfExtentsAtUnitDistance();
    const float scale = orthographic ? 1.0f : 1.0f / safeDepth(eye.z);
    // A point on the axis lands at 0.5, and one whose scaled eye.x equals half.x lands on the
    // right edge at 1. The depth is returned unclamped, so a negative z tells the caller that the
    // point is behind the camera; in perspective its x and y are then mirrored.
    return {0.5f + 0.5f * eye.x * scale / half.x, 0.5f + 0.5f * eye.y * scale / half.y, eye.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
    const Vec2 half = halfExtentsAtUnitDistance();
    // Multiplying by the depth undoes the division in worldToViewportPoint, so in perspective a z
    // of 0 gives the camera's own position whatever x and y are.
    const float scale = orthographic ? 1.0f : viewport.z;
    const Vec3 eye{(viewport.x - 0.5f) * 2 * half.x * scale, (viewport.y - 0.5f) * 2 * half.y * scale,
                   viewport.z};
    return transform().position() + Rotation::rotate(transform().rotation(), eye);
}

Vec3 Camera::screenToViewportPoint(const Vec3& screen) const {
    const Vec4 pixels = pixelRect();
    return {(screen.x - pixels.x) / std::max(pixels.z, 1.0f),
            (screen.y - pixels.y) / std::max(pixels.w, 1.0f), screen.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& viewport) const {
    const Vec4 pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.z, pixels.y + viewport.y * pixels.w, viewport.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Mat4 Camera::viewMatrix() const {
    // The object's scale is left out, so that a scaled parent or object doesn't stretch the view.
    const Mat4 pose =
        glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    // Our eye space looks along +z; OpenGL's looks along -z.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const Vec2 half = halfExtentsAtUnitDistance();
        return glm::ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

} // namespace engine
