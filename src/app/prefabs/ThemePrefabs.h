#pragma once

#include "engine/core/Template.h"
#include "src/progression/LevelTheme.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Transform;
} // namespace engine

namespace lanes {

class SwampBubble;

// The looks of the level themes: a surface under the track for every theme but the flying
// platforms (a wide plane whose texture drifts, with a splash trigger just below it; the swamp
// also bubbles) and one sky per theme.
class ThemePrefabs {
public:
    // The surface of `theme`; an empty template for the flying platforms, which have none.
    static engine::Template<engine::Transform> surface(LevelTheme theme);
    // A growing bubble of the swamp that bursts into droplets.
    static engine::Template<SwampBubble> swampBubble();
    // Sky materials in theme order, one per theme.
    static std::vector<std::shared_ptr<engine::Material>> skyboxes();
};

} // namespace lanes
