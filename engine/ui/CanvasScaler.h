#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

// How a canvas's units relate to screen pixels.
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize fits the reference resolution to the screen: by `matchWidthOrHeight`,
// or (Expand) as large as the whole reference area still fits, the canvas then reaching beyond it
// along the screen's longer side.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

// Sits beside a root Canvas and decides its scale factor. With ScaleWithScreenSize the layout is
// made for `referenceResolution` (1080 × 1920) and scaled to the screen by width, height or a
// blend of the two (`matchWidthOrHeight` 0 = width, 1 = height, blended logarithmically so that
// both directions weigh alike); with ConstantPixelSize one unit is `scaleFactor` pixels.
class CanvasScaler : public Component {
public:
    bool isPassive() const override { return true; }

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float scaleFactor = 1;

    // Pixels per canvas unit on a screen area of `screenSize` pixels.
    float computeScaleFactor(Vec2 screenSize) const;

    void awake() override;
    // Lays the canvas beside it out at once, so the scene builder sees final sizes.
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
