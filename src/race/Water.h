#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Vec.h"

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
class Transform;
} // namespace engine

namespace lanes {

class SwampBubble;

// A theme surface under the track (water, swamp, lava, slime): its texture scrolls, a character that
// falls in makes a splash, and where a bubble template is set, bubbles rise across the track.
class Water : public engine::Component {
public:
    static constexpr float BUBBLE_INTERVAL_SECONDS = 0.3f;
    // Bubbles keep this far beyond the lanes on either side.
    static constexpr float BUBBLE_SIDE_MARGIN = 10;
    static constexpr float BUBBLE_MIN_Z = -5;
    static constexpr float BUBBLE_MAX_Z = 48;

    // The surface's renderer.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    // Splash made where a character falls in.
    engine::Template<engine::Transform> splashTemplate;
    // Bubble template, or empty for a surface without bubbles.
    engine::Template<SwampBubble> bubbleTemplate;
    // Texture scroll speed, in texture units per second.
    engine::Vec2 waterCurrent{0, 0};
    // The renderer's own copy of its material, made when the surface wakes.
    std::shared_ptr<engine::Material> waterMaterial;

    // Largest local z at which a bubble may rise, from the track's length and tile settings.
    static float bubbleMaxZ();

    void awake() override;
    void start() override;
    void update() override;
    // A collider tagged "Character" entering: a splash at its x and z, just above the surface.
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine spawnBubbles();
    void spawnBubble();
};

} // namespace lanes
