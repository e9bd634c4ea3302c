#pragma once

#include "engine/core/Template.h"

#include <memory>

namespace engine {
class GameObject;
class Material;
class Transform;
} // namespace engine

namespace lanes {

class FinishLine;
class LevelBuilder;
class PlatformElement;

// The pieces of the race track: floating tiles (a slab in the lane's colour over a rocky underside),
// the finish line (a chequered band with confetti at both ends), the background pillar and the floor.
// Tiles are 2 units square and their top lies at the tile's y, so racers run at y = 0.
class TrackPrefabs {
public:
    static constexpr float TILE_SIZE = 2;
    static constexpr float TILE_THICKNESS = 0.5f;

    // The base material of tiles, white so that the lane colour tints it unchanged.
    static std::shared_ptr<engine::Material> platformMaterial();
    // An ordinary lane tile.
    static engine::Template<PlatformElement> platformGround();
    // The end tile of a lane: a tile with a raised kerb along its far edge.
    static engine::Template<PlatformElement> platformGroundEnd();
    // The start screen's tile: a round-edged slab with a wider underside (the builder flattens it).
    static engine::Template<PlatformElement> platformGroundSingle();
    static engine::Template<FinishLine> finishLine();
    // A column beside the track; the builder scales it (3, h, 3) with its top about h above its base.
    static engine::Template<engine::Transform> backgroundBuilding();
    // A wide, hidden cloud floor far below the track, under `parent`.
    static engine::GameObject& floor(engine::Transform* parent);
    // Gives `builder` every template and material of the track, the walls and the themes, the sky
    // materials in theme order, and its container and floor.
    static void setUp(LevelBuilder& builder, engine::Transform& levelContainer, engine::GameObject& floor);
};

} // namespace lanes
