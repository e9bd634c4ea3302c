#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

#include <optional>

namespace lanes {

// What a canvas drawn through `camera` needs of it as the camera stands now; none once the camera
// is gone, so the canvas falls back to covering the screen.
std::optional<engine::CameraView> cameraCanvasView(const engine::Ref<engine::Camera>& camera);

} // namespace lanes
