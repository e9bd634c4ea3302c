/*
 * Computes how many pixels one canvas unit takes, and notifies Canvas when a scaler wakes, is
 * enabled or is disabled.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::computeScaleFactor(Vec2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor;
    }
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) {
        return 1;
    }
    if (screenMatchMode == ScreenMatchMode::Expand) {
        return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
    }
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    // Averaging logarithms blends the two ratios as a geometric mean. With reference 1080 × 1920,
    // screen 2160 × 1920 and match 0.5, the logs are 1 and 0, giving 2^0.5, about 1.41, not 1.5.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::awake() {
    Canvas::noteScalerChange();
}

void CanvasScaler::onEnable() {
    Canvas::noteScalerChange();
    if (Canvas* canvas = getComponent<Canvas>()) {
        canvas->refresh();
    }
}

void CanvasScaler::onDisable() {
    Canvas::noteScalerChange();
}

} // namespace engine
