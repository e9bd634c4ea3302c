#pragma once

#include "engine/math/Color.h"

#include <memory>

namespace engine {

class Material;

// Settings of the whole rendered scene: the sky, how far shadows reach and the ambient light.
class RenderSettings {
public:
    static constexpr float DEFAULT_SHADOW_DISTANCE = 50;

    // The material drawn behind everything by cameras that clear to the sky; null: the clear colour.
    static std::shared_ptr<Material> skybox();
    static void setSkybox(std::shared_ptr<Material> material);
    // Distance from the camera beyond which no shadows are drawn, in world units.
    static float shadowDistance();
    static void setShadowDistance(float distance);
    static Color ambientLight();
    static void setAmbientLight(const Color& color);
    // Back to no sky, the default shadow distance and ambient light (tests, scene resets).
    static void reset();
};

} // namespace engine
