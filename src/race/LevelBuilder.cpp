/*
 * Assembles the track from templates in an order that matters. setupTheme comes first, since it
 * sets the gaps and tilt that lanes read while they are built. buildPlatform then adds one lane
 * per call and grows levelLength and the x bounds, which addFinishLine and createSurroundings
 * depend on or callers query. clearLevel empties the container, theme surface included, so
 * setupTheme has to run again afterwards for the surface to return.
 */
#include "src/race/LevelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "src/race/FinishLine.h"
#include "src/race/PlatformElement.h"
#include "src/race/PlatformWall.h"
#include "src/race/ThemeController.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace lanes {

engine::Ref<LevelBuilder> LevelBuilder::instance;

namespace {

// Half of the default tile width, so the bounds reach the outer edges of the lanes and not just
// their centres.
constexpr float LANE_BOUNDS_MARGIN = 1;
constexpr float SURFACE_Y = -1;
// Pillars stand every few units along the track, to the left of the lanes.
constexpr float PILLAR_INTERVAL = 3;
constexpr float PILLAR_MIN_X = -15;
constexpr float PILLAR_MAX_X = -5;
constexpr float PILLAR_WIDTH = 3;
// Over the sky the pillars reach up from far below; over a surface they rise out of it, leaning.
constexpr float SKY_PILLAR_Y = -30;
constexpr float SKY_PILLAR_MIN_HEIGHT = 32;
constexpr float SKY_PILLAR_MAX_HEIGHT = 42;
constexpr float SURFACE_PILLAR_Y = -5;
constexpr float SURFACE_PILLAR_MIN_HEIGHT = 7;
constexpr float SURFACE_PILLAR_MAX_HEIGHT = 17;
constexpr float SURFACE_PILLAR_MAX_LEAN = 15;
const engine::Vec3 SINGLE_TILE_SCALE{1, 0.25f, 1};

struct ThemeLayout {
    float platformSpacing;
    float platformLaneSpacing;
    float platformMaxTiltAngle;
};

ThemeLayout layoutFor(LevelTheme theme) {
    // There is no default case; a theme without its own layout falls out of the switch to untilted
    // tiles with no gaps.
    switch (theme) {
    case LevelTheme::SwampLevel:
        return {0.5f, 0.5f, 10};
    case LevelTheme::LavaLevel:
        return {0, 0, 10};
    case LevelTheme::SlimeLevel:
        return {0.5f, 0, 15};
    case LevelTheme::FlyingPlatforms:
    case LevelTheme::WaterLevel:
        break;
    }
    return {0, 0, 0};
}

LevelTheme currentTheme() {
    // Without a ThemeController the track is built as flying platforms, with no gaps, no tilt and
    // no surface.
    return ThemeController::instance ? ThemeController::instance->currentTheme : LevelTheme::FlyingPlatforms;
}

std::shared_ptr<engine::Material> tintedCopy(const std::shared_ptr<engine::Material>& base,
                                             engine::Color color) {
    // Tinting works on a copy because the base material is shared: setting the colour on it
    // directly would recolour whatever else uses it.
    std::shared_ptr<engine::Material> material = base ? base->copy() : engine::Material::create("Platform");
    material->setColor(color);
    return material;
}

} // namespace

void LevelBuilder::awake() {
    instance = this;
}

void LevelBuilder::start() {
    if (floor) {
        floor->setActive(false);
    }
}

float LevelBuilder::levelMinX() const {
    // The bounds start inverted, minimum above maximum, and the first lane puts them in order.
    // Inverted bounds therefore mean that there is no lane, and the huge sentinel values never
    // reach the caller.
    return calcMinX <= calcMaxX ? calcMinX : 0;
}

float LevelBuilder::levelMaxX() const {
    return calcMinX <= calcMaxX ? calcMaxX : 0;
}

float LevelBuilder::randomTilt() const {
    return engine::Random::range(-platformMaxTiltAngle, platformMaxTiltAngle);
}

void LevelBuilder::widenLevelBounds(float laneX) {
    // Lanes centred at 0 and 5 give bounds of -1 and 6. Lanes may be built in any order, as the
    // range only grows until clearLevel.
    calcMinX = std::min(calcMinX, laneX - LANE_BOUNDS_MARGIN);
    calcMaxX = std::max(calcMaxX, laneX + LANE_BOUNDS_MARGIN);
}

engine::Transform& LevelBuilder::buildPlatform(int playerIndex, engine::Color color,
                                               const std::vector<Category>& categories, char startLetter,
                                               const std::vector<std::string>& words) {
    if (floor) {
        floor->setActive(true);
    }
    engine::Transform& root =
        engine::GameObject::create(fmt::format("Lane {0}", playerIndex), levelContainer.get()).transform();
    // With tiles of 2 and a lane gap of 0.5, lane 2 stands at x = 5. Changing the gap between two
    // calls would leave the lanes unevenly spaced.
    root.setPosition({static_cast<float>(playerIndex) * laneStep(), 0, 0});
    widenLevelBounds(root.position().x);

    // One material for the whole lane: its tiles and walls all share the tinted copy.
    std::shared_ptr<engine::Material> laneMaterial = tintedCopy(platformMaterial, color);
    int categoryCount = static_cast<int>(categories.size());
    buildLaneTiles(root, laneMaterial, categoryCount);

    for (int k = 1; k <= categoryCount; ++k) {
        PlatformWall& wall = engine::Instantiate(platformWallTemplate, &root);
        // Walls use the same step as the tiles, which puts wall k on tile wallDistance * k. With
        // the default 10 tiles and a step of 2.5, the first wall stands at z = 25.
        wall.transform().setPosition(root.position() +
                                     root.forward() * (wallDistance * step() * static_cast<float>(k)));
        wall.transform().setLocalRotation(engine::Rotation::identity());
        std::size_t index = static_cast<std::size_t>(k - 1);
        // A words list shorter than the categories is accepted: the remaining walls get an empty
        // word.
        std::string word = index < words.size() ? words[index] : std::string();
        platformWalls.emplace_back(
            wall.initialize(categories[index], startLetter, laneMaterial, std::move(word), k, color));
    }
    return root;
}

void LevelBuilder::buildLaneTiles(engine::Transform& root,
                                  const std::shared_ptr<engine::Material>& laneMaterial, int categoryCount) {
    // One more stretch than there are walls, so there is a run from the last wall to the finish.
    // Three categories and a wallDistance of 10 give 40 tiles: walls on tiles 10, 20 and 30, the
    // finish on tile 39, and with a step of 2 a levelLength of 78.
    const float tileCount = wallDistance * static_cast<float>(categoryCount + 1);
    const engine::Vec3 origin = root.position();
    const engine::Vec3 forward = root.forward();
    for (int i = 0; tileCount > static_cast<float>(i); ++i) {
        float tiltX = randomTilt();
        float tiltZ = randomTilt();
        // Tiles under walls, the first tile and the finish tile stay flat so that walls, racers at
        // the start and the finish line stand level.
        bool underWall = std::fmod(static_cast<float>(i), wallDistance) == 0;
        bool finishTile = static_cast<float>(i) == tileCount - 1;
        if (underWall || finishTile) {
            tiltX = 0;
            tiltZ = 0;
        }
        const auto& tile = i == 0 ? platformGroundEndTemplate : platformGroundTemplate;
        engine::Quat rotation = i == 0 ? engine::Rotation::fromEuler({0, 180, 0})
                                       : engine::Rotation::fromEuler({tiltX, 0, tiltZ});
        float z = step() * static_cast<float>(i);
        buildTile(tile, root, origin + forward * z, rotation, laneMaterial);
        // Keeps the longest lane built since the last clear. Without the reset in clearLevel, a
        // shorter track would inherit the old length and its finish line would stand too far out.
        levelLength = std::max(levelLength, z);
    }
    // With the default of 2 this runs once and places the end tile one step past the finish. At 1
    // or less nothing is added. These tiles may tilt, since no wall or finish line stands on them.
    for (int i = 1; i <= platformsAfterFinish - 1; ++i) {
        float tiltX = randomTilt();
        float tiltZ = randomTilt();
        const auto& tile = i == platformsAfterFinish - 1 ? platformGroundEndTemplate : platformGroundTemplate;
        buildTile(tile, root, origin + forward * (levelLength + step() * static_cast<float>(i)),
                  engine::Rotation::fromEuler({tiltX, 0, tiltZ}), laneMaterial);
    }
}

void LevelBuilder::buildTile(const engine::Template<PlatformElement>& tile, engine::Transform& root,
                             engine::Vec3 position, engine::Quat rotation,
                             const std::shared_ptr<engine::Material>& laneMaterial) {
    PlatformElement& element = engine::Instantiate(tile, &root);
    element.transform().setPosition(position);
    element.transform().setRotation(rotation);
    element.setMaterial(laneMaterial);
}

engine::Transform& LevelBuilder::buildSingleTile(engine::Color color) {
    // Leaves levelLength and the lane bounds alone, so start screen tiles do not count as track.
    // The tile's pose is local to the root, so the caller can move the root and the tile follows.
    engine::Transform& root = engine::GameObject::create("Single Tile", levelContainer.get()).transform();
    PlatformElement& element = engine::Instantiate(platformGroundSingleTemplate, &root);
    element.transform().setLocalPosition({0, 0, 0});
    element.transform().setLocalRotation(engine::Rotation::identity());
    element.transform().setLocalScale(SINGLE_TILE_SCALE);
    element.setMaterial(tintedCopy(platformMaterial, color));
    return root;
}

const engine::Template<engine::Transform>* LevelBuilder::surfaceTemplate() const {
    switch (currentTheme()) {
    case LevelTheme::WaterLevel:
        return &waterTemplate;
    case LevelTheme::SwampLevel:
        return &swampTemplate;
    case LevelTheme::LavaLevel:
        return &lavaTemplate;
    case LevelTheme::SlimeLevel:
        return &slimeTemplate;
    case LevelTheme::FlyingPlatforms:
        break;
    }
    return nullptr;
}

void LevelBuilder::destroyThemeItems() {
    // An item may already be gone, because clearLevel destroys the container's children without
    // touching this list.
    for (const auto& item : themeItems) {
        if (item) {
            engine::Destroy(item.get());
        }
    }
    themeItems.clear();
}

void LevelBuilder::setupTheme() {
    // The old surface goes first; otherwise calling this twice would stack two surfaces at the
    // same height.
    destroyThemeItems();
    LevelTheme theme = currentTheme();
    auto themeIndex = static_cast<std::size_t>(theme);
    // A theme beyond the end of the list leaves the current sky in place.
    if (themeIndex < skyboxes.size()) {
        engine::RenderSettings::setSkybox(skyboxes[themeIndex]);
    }
    ThemeLayout layout = layoutFor(theme);
    platformSpacing = layout.platformSpacing;
    platformLaneSpacing = layout.platformLaneSpacing;
    platformMaxTiltAngle = layout.platformMaxTiltAngle;

    const engine::Template<engine::Transform>* surface = surfaceTemplate();
    if (surface != nullptr && *surface) {
        engine::Transform& item = engine::Instantiate(*surface, levelContainer.get());
        item.setPosition({0, SURFACE_Y, 0});
        item.setRotation(engine::Rotation::identity());
        themeItems.emplace_back(&item.gameObject());
    }
}

void LevelBuilder::createSurroundings() {
    if (!backgroundBuildingTemplate) {
        return;
    }
    const bool overSky = currentTheme() == LevelTheme::FlyingPlatforms;
    // The count follows levelLength, so the lanes must exist already: a length of 78 gives 26
    // pillars at z = 0 to 75, and a length of 0 gives none.
    for (int j = 0; levelLength / PILLAR_INTERVAL > static_cast<float>(j); ++j) {
        engine::Transform& pillar = engine::Instantiate(backgroundBuildingTemplate, levelContainer.get());
        float x = engine::Random::range(PILLAR_MIN_X, PILLAR_MAX_X);
        float z = PILLAR_INTERVAL * static_cast<float>(j);
        if (overSky) {
            pillar.setPosition({x, SKY_PILLAR_Y, z});
            pillar.setRotation(engine::Rotation::identity());
            float height = engine::Random::range(SKY_PILLAR_MIN_HEIGHT, SKY_PILLAR_MAX_HEIGHT);
            pillar.setLocalScale({PILLAR_WIDTH, height, PILLAR_WIDTH});
        } else {
            pillar.setPosition({x, SURFACE_PILLAR_Y, z});
            float leanX = engine::Random::range(-SURFACE_PILLAR_MAX_LEAN, SURFACE_PILLAR_MAX_LEAN);
            float leanZ = engine::Random::range(-SURFACE_PILLAR_MAX_LEAN, SURFACE_PILLAR_MAX_LEAN);
            pillar.setRotation(engine::Rotation::fromEuler({leanX, 0, leanZ}));
            float height = engine::Random::range(SURFACE_PILLAR_MIN_HEIGHT, SURFACE_PILLAR_MAX_HEIGHT);
            pillar.setLocalScale({PILLAR_WIDTH, height, PILLAR_WIDTH});
        }
    }
}

FinishLine& LevelBuilder::addFinishLine(int playerCount) {
    FinishLine& finishLine = engine::Instantiate(finishLineTemplate, levelContainer.get());
    // x is provisional: initialize moves the line to the middle of the lanes and keeps this z.
    finishLine.transform().setPosition({0, 0, levelLength});
    finishLine.transform().setRotation(engine::Rotation::identity());
    finishLine.initialize(playerCount, unitSize, platformLaneSpacing);
    return finishLine;
}

void LevelBuilder::showAllWallText() {
    for (const auto& wall : platformWalls) {
        if (wall) {
            wall->showText();
        }
    }
}

void LevelBuilder::clearLevel() {
    levelLength = 0;
    calcMinX = std::numeric_limits<float>::max();
    calcMaxX = -std::numeric_limits<float>::max();
    // The camera rides on the player's character during a race; taken off it, it outlives the track.
    if (engine::Camera* camera = engine::Camera::main()) {
        // Must happen before the children are destroyed, or the camera would go with the character
        // it is attached to.
        camera->transform().setParent(nullptr, true);
    }
    if (levelContainer) {
        std::vector<engine::Transform*> children = levelContainer->children();
        for (engine::Transform* child : children) {
            engine::Destroy(&child->gameObject());
        }
    }
    platformWalls.clear();
}

} // namespace lanes
