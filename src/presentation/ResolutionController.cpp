/*
 * Switches the picture between the full window and a 4:5 frame for recording, and remembers the
 * choice in the preferences. toggleResolution() starts switchTo45() as a routine for the one
 * direction and undoes everything at once for the other. The canvases' earlier settings are kept
 * in between, so each drawCanvasesThroughCamera() must be paired with a restoreCanvases(). While
 * the 4:5 picture is on, update() refits the cameras whenever the window size changes.
 */
#include "src/presentation/ResolutionController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/presentation/CameraCanvasView.h"

#include <cmath>

namespace lanes {

engine::Ref<ResolutionController> ResolutionController::instance;
bool ResolutionController::hideForRecording = false;

namespace {

// Canvases drawn through the camera sit just beyond its near plane; later-sorted ones nearer.
constexpr float CANVAS_PLANE_OFFSET = 0.1f;
constexpr float CANVAS_PLANE_PER_SORTING_ORDER = 0.001f;
const engine::Color BAR_COLOR{0, 0, 0, 1};

} // namespace

engine::ViewportRect ResolutionController::viewportFor(float screenWidth, float screenHeight,
                                                       float aspectWidth, float aspectHeight) {
    // A size of zero or less has no aspect ratio, so the default viewport is returned.
    if (screenWidth <= 0 || screenHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) {
        return {};
    }
    const float screen = screenWidth / screenHeight;
    const float target = aspectWidth / aspectHeight;
    if (engine::Mathf::approximately(screen, target)) {
        return {};
    }
    if (screen > target) {
        // A window that is too wide gets bars left and right. For 1920 by 1080 and 4:5 the ratios
        // are 1.78 and 0.8, so the width is 0.45 and the left edge 0.275.
        const float width = target / screen;
        return {(1 - width) / 2, 0, width, 1};
    }
    // A window that is too tall gets bars above and below: 1080 by 1920 gives a height of about
    // 0.70.
    const float height = screen / target;
    return {0, (1 - height) / 2, 1, height};
}

void ResolutionController::awake() {
    instance = this;
}

void ResolutionController::start() {
    // toggleResolution() stores 0 for 4:5 and 1 for the full window. A missing entry reads as 1,
    // so nothing changes on a first run.
    if (engine::PlayerPrefs::getInt(PREFERENCE_KEY, 1) == 0) {
        toggleResolution();
    }
}

void ResolutionController::onDestroy() {
    // Another controller may have registered itself since, and its entry must stay.
    if (instance.get() == this) {
        instance.reset();
    }
}

void ResolutionController::update() {
    // A window resized while recording keeps its picture 4:5.
    if (is45Aspect() && !switching &&
        (engine::Screen::width() != viewportWidth || engine::Screen::height() != viewportHeight)) {
        const engine::ViewportRect viewport = recordingViewport();
        for (const auto& camera : cameras) {
            if (camera) {
                camera->rect = viewport;
            }
        }
    }
}

// Also remembers the window size it used; update() compares against that, so one resize leads to
// one refit.
engine::ViewportRect ResolutionController::recordingViewport() {
    viewportWidth = engine::Screen::width();
    viewportHeight = engine::Screen::height();
    return viewportFor(static_cast<float>(viewportWidth), static_cast<float>(viewportHeight),
                       RECORDING_ASPECT_WIDTH, RECORDING_ASPECT_HEIGHT);
}

void ResolutionController::toggleResolution() {
    if (defaultResolution) {
        // Flipped before the routine has finished, so a second toggle in the middle of a switch
        // takes the way back below.
        defaultResolution = false;
        engine::PlayerPrefs::setInt(PREFERENCE_KEY, 0);
        startCoroutine(switchTo45());
        return;
    }
    // A switch still under way would set its 4:5 viewports after this.
    stopAllCoroutines();
    // The stopped routine can no longer clear this itself, and update() ignores resizes while it
    // is set.
    switching = false;
    restoreCanvases();
    for (const auto& camera : cameras) {
        if (camera) {
            camera->rect = engine::ViewportRect{};
        }
    }
    if (surroundCamera) {
        surroundCamera->setEnabled(false);
    }
    defaultResolution = true;
    engine::PlayerPrefs::setInt(PREFERENCE_KEY, 1);
}

void ResolutionController::drawCanvasesThroughCamera() {
    engine::Camera* mainCamera = engine::Camera::main();
    engine::Ref<engine::Camera> camera(mainCamera);
    const float nearPlane = mainCamera ? mainCamera->nearClipPlane : 0.3f;
    for (const auto& canvas : canvases) {
        if (!canvas) {
            continue;
        }
        // Taken before any setting changes. The empty scale mode marks a canvas without a scaler,
        // until one is found below.
        CanvasBefore before{canvas, canvas->renderMode, canvas->planeDistance, canvas->worldCamera,
                            std::nullopt};
        canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
        // With a near plane of 0.3, sorting order 0 lands at 0.4 and order 10 at 0.39. Orders must
        // stay below 100, where the offset is used up.
        canvas->planeDistance = nearPlane + CANVAS_PLANE_OFFSET -
                                CANVAS_PLANE_PER_SORTING_ORDER * static_cast<float>(canvas->sortingOrder);
        // Captured by value, because the local reference ends with this call while the canvas
        // keeps the function.
        canvas->worldCamera = [camera] { return cameraCanvasView(camera); };
        if (auto* scaler = canvas->gameObject().getComponent<engine::CanvasScaler>()) {
            before.scaleMode = scaler->uiScaleMode;
            before.scaleFactor = scaler->scaleFactor;
            scaler->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
            scaler->scaleFactor = RECORDING_CANVAS_SCALE;
        }
        canvasesBefore.push_back(std::move(before));
    }
}

// Each canvas goes back to how the scene made it (an overlay scaled with the screen, for most),
// rather than to one fixed mode, so that canvases made to be drawn through a camera stay so.
void ResolutionController::restoreCanvases() {
    for (CanvasBefore& before : canvasesBefore) {
        if (!before.canvas) {
            continue;
        }
        before.canvas->renderMode = before.renderMode;
        before.canvas->planeDistance = before.planeDistance;
        before.canvas->worldCamera = std::move(before.worldCamera);
        // A scaler is put back only if it still exists and its settings were recorded.
        if (auto* scaler = before.canvas->gameObject().getComponent<engine::CanvasScaler>();
            scaler && before.scaleMode) {
            scaler->uiScaleMode = *before.scaleMode;
            scaler->scaleFactor = before.scaleFactor;
        }
    }
    // Emptied so that the next switch records the canvases anew and does not restore old entries.
    canvasesBefore.clear();
}

engine::Routine ResolutionController::switchTo45() {
    switching = true;
    drawCanvasesThroughCamera();
    if (surroundCamera) {
        surroundCamera->setEnabled(true);
    }
    // Cameras change one per frame, so three of them take three frames. The loop stays inside the
    // list across those waits, so the list must not be altered during a switch.
    for (const auto& camera : cameras) {
        if (!camera) {
            continue;
        }
        // The frame in which the viewport changes is drawn black, not half in the old shape.
        const engine::Color background = camera->backgroundColor;
        camera->backgroundColor = BAR_COLOR;
        co_await engine::endOfFrame();
        // Tested again, since the camera may have been destroyed during the wait.
        if (camera) {
            // Worked out for each camera, as the window may have changed size between frames.
            camera->rect = recordingViewport();
            camera->backgroundColor = background;
        }
    }
    switching = false;
}

} // namespace lanes
