#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

#include <functional>
#include <optional>
#include <vector>

namespace lanes {

// Switches the whole game between the screen's own shape and a centred 4:5 picture with black
// bars around it, for recording footage in that format. The choice is kept across launches under
// "isDefaultResolution" (1: the screen's own shape, 0: 4:5).
class ResolutionController : public engine::Component {
public:
    static constexpr const char* PREFERENCE_KEY = "isDefaultResolution";
    static constexpr float RECORDING_ASPECT_WIDTH = 4;
    static constexpr float RECORDING_ASPECT_HEIGHT = 5;
    // Pixel scale of the canvases while they are drawn through the camera in 4:5.
    static constexpr float RECORDING_CANVAS_SCALE = 0.5f;

    static engine::Ref<ResolutionController> instance;

    // While true the in-race display keeps the exit, double-reward and skip-gate buttons hidden, so
    // that recordings show none of them. Lasts until the game quits.
    static bool hideForRecording;

    // Cameras whose picture is confined to the 4:5 area.
    std::vector<engine::Ref<engine::Camera>> cameras;
    // Canvases drawn through the main camera while the picture is 4:5.
    std::vector<engine::Ref<engine::Canvas>> canvases;
    // Paints the bars: enabled only while the picture is 4:5 (may be unset).
    engine::Ref<engine::Camera> surroundCamera;

    bool isDefaultResolution() const { return defaultResolution; }
    bool is45Aspect() const { return !defaultResolution; }

    // Switches to the other shape and stores the choice.
    void toggleResolution();

    // The part of a screen of `screenWidth` × `screenHeight` that shows a centred picture of the
    // aspect `aspectWidth`:`aspectHeight`, the full screen when the shapes (nearly) agree.
    static engine::ViewportRect viewportFor(float screenWidth, float screenHeight, float aspectWidth,
                                            float aspectHeight);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    // What a canvas was before the 4:5 switch changed it, so that switching back restores it.
    struct CanvasBefore {
        engine::Ref<engine::Canvas> canvas;
        engine::RenderMode renderMode;
        float planeDistance;
        std::function<std::optional<engine::CameraView>()> worldCamera;
        std::optional<engine::ScaleMode> scaleMode;
        float scaleFactor = 1;
    };

    engine::Routine switchTo45();
    void drawCanvasesThroughCamera();
    void restoreCanvases();
    // The 4:5 viewport for the screen as it is now, which it remembers.
    engine::ViewportRect recordingViewport();

    bool defaultResolution = true;
    std::vector<CanvasBefore> canvasesBefore;
    // The screen size the cameras' 4:5 viewports were made for.
    int viewportWidth = 0;
    int viewportHeight = 0;
    bool switching = false;
};

} // namespace lanes
