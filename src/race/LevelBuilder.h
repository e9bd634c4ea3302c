#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "src/words/Category.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Transform;
} // namespace engine

namespace lanes {

class FinishLine;
class PlatformElement;
class PlatformWall;

// Builds the race track: one lane of floating tiles per racer with its word walls, the finish line
// across all lanes, the theme's surface under the track and background pillars beside it. The track
// runs along +z from 0 to `levelLength`, lanes lie side by side along +x, y is up. Everything built
// here lives under `levelContainer` until clearLevel.
class LevelBuilder : public engine::Component {
public:
    // The scene's track builder, set when it wakes.
    static engine::Ref<LevelBuilder> instance;

    // Parent of everything built here.
    engine::Ref<engine::Transform> levelContainer;
    // Ordinary lane tile.
    engine::Template<PlatformElement> platformGroundTemplate;
    // End tile; also the first tile of a lane, turned round.
    engine::Template<PlatformElement> platformGroundEndTemplate;
    // Tile of the start screen's single platforms.
    engine::Template<PlatformElement> platformGroundSingleTemplate;
    engine::Template<PlatformWall> platformWallTemplate;
    engine::Template<FinishLine> finishLineTemplate;
    // Base material of tiles; each lane gets a tinted copy.
    std::shared_ptr<engine::Material> platformMaterial;
    engine::Template<engine::Transform> backgroundBuildingTemplate;
    engine::Template<engine::Transform> waterTemplate;
    engine::Template<engine::Transform> swampTemplate;
    engine::Template<engine::Transform> lavaTemplate;
    engine::Template<engine::Transform> slimeTemplate;
    // Hidden when the builder starts; shown by the first lane built and never hidden again.
    engine::Ref<engine::GameObject> floor;
    // Every wall of the current race, all lanes, in build order.
    std::vector<engine::Ref<PlatformWall>> platformWalls;
    // Sky material per level theme, in theme order.
    std::vector<std::shared_ptr<engine::Material>> skyboxes;
    // The theme surface now in the scene.
    std::vector<engine::Ref<engine::GameObject>> themeItems;
    // Tiles from one wall to the next.
    float wallDistance = 10;
    // platformsAfterFinish - 1 tiles are built beyond the finish tile.
    int platformsAfterFinish = 2;
    // Size of one tile.
    float unitSize = 2;
    // Read-only to others: z of the last lane tile, where the finish line stands.
    float levelLength = 0;
    // Smallest and largest x reached by lanes, widened by 1 on each side.
    float calcMinX = std::numeric_limits<float>::max();
    float calcMaxX = -std::numeric_limits<float>::max();
    // Read-only to others: gap between consecutive tiles of a lane, and between neighbouring lanes.
    float platformSpacing = 0;
    float platformLaneSpacing = 0;
    // Largest random tilt of a tile, in degrees.
    float platformMaxTiltAngle = 0;

    // Distance between tile centres along a lane.
    float step() const { return unitSize + platformSpacing; }
    // Distance between neighbouring lane centres.
    float laneStep() const { return unitSize + platformLaneSpacing; }
    // calcMinX / calcMaxX, or 0 while no lane has been built since the last clear.
    float levelMinX() const;
    float levelMaxX() const;

    // Builds lane `playerIndex` in `color` with one wall per category (the category's example word
    // from `words`, same order) and returns the lane's root.
    engine::Transform& buildPlatform(int playerIndex, engine::Color color,
                                     const std::vector<Category>& categories, char startLetter,
                                     const std::vector<std::string>& words);
    // Makes one flat start-screen tile in `color` at the container's origin and returns its root.
    engine::Transform& buildSingleTile(engine::Color color);
    // Applies the current level theme: sky, surface, tile spacing and tilt for the lanes built next.
    void setupTheme();
    // Lines the track with background pillars in the style of the current theme.
    void createSurroundings();
    // Puts the finish line across `playerCount` lanes at the end of the track.
    FinishLine& addFinishLine(int playerCount);
    // Shows the category and answer input of every wall (the race has started).
    void showAllWallText();
    // Removes the whole track (the main camera is kept) and forgets its length and walls.
    void clearLevel();

    void awake() override;
    void start() override;

private:
    void widenLevelBounds(float laneX);
    // Builds the lane's tiles from its start to the finish tile, and the few beyond it.
    void buildLaneTiles(engine::Transform& root, const std::shared_ptr<engine::Material>& laneMaterial,
                        int categoryCount);
    void buildTile(const engine::Template<PlatformElement>& tile, engine::Transform& root,
                   engine::Vec3 position, engine::Quat rotation,
                   const std::shared_ptr<engine::Material>& laneMaterial);
    // The theme's surface template, or nullptr for the flying platforms.
    const engine::Template<engine::Transform>* surfaceTemplate() const;
    void destroyThemeItems();
    float randomTilt() const;
};

} // namespace lanes
