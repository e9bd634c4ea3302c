/*
 * Copies a camera's pose, field of view and pixel rectangle into a snapshot, so later camera
 * changes show only after another call.
 */
#include "src/presentation/CameraCanvasView.h"

#include "engine/core/GameObject.h"

namespace lanes {

std::optional<engine::CameraView> cameraCanvasView(const engine::Ref<engine::Camera>& camera) {
    if (!camera) {
        return std::nullopt;
    }
    engine::CameraView view;
    // World values, so movement of the camera's parents counts too.
    view.position = camera->transform().position();
    view.rotation = camera->transform().rotation();
    view.fieldOfView = camera->fieldOfView;
    const engine::Vec4 pixels = camera->pixelRect();
    view.pixelRect = {pixels.x, pixels.y, pixels.z, pixels.w};
    return view;
}

} // namespace lanes
