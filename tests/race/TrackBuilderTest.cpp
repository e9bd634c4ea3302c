/*
 * Builds lanes, single tiles, pillars and finish lines through the fixture's builder and measures
 * the resulting objects against numbers worked out by hand for each theme. A theme is set before
 * anything is built, because its spacing and tilt go into the positions of whatever comes next.
 * Lanes in turn set levelLength and the side bounds, which the finish line and the pillars read,
 * so those are added last. Clearing resets the numbers at once, while the objects go at the end of
 * the frame.
 */
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/race/FinishLine.h"
#include "src/race/PlatformElement.h"
#include "src/race/PlatformWall.h"
#include "tests/race/TrackFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lanes::testing {
namespace {

// Slack for positions that are sums or products of floats.
constexpr float EPS = 1e-4f;

// Returns the lane's tiles in child order, leaving out walls and other children. The tests use the
// index as the tile's place along the track, so this relies on tiles being added from start to
// finish.
std::vector<PlatformElement*> tilesOf(const engine::Transform& lane) {
    std::vector<PlatformElement*> tiles;
    for (engine::Transform* child : lane.children()) {
        if (auto* tile = child->gameObject().getComponent<PlatformElement>()) {
            tiles.push_back(tile);
        }
    }
    return tiles;
}

// The walls in child order, nearest to the start first, which is what lets the tests compare index
// k with wall number k + 1.
std::vector<PlatformWall*> wallsOf(const engine::Transform& lane) {
    std::vector<PlatformWall*> walls;
    for (engine::Transform* child : lane.children()) {
        if (auto* wall = child->gameObject().getComponent<PlatformWall>()) {
            walls.push_back(wall);
        }
    }
    return walls;
}

// An Euler angle in (-180, 180].
float signedAngle(float degrees) {
    // Turns angles read back in the range 0 to 360 into signed ones, so that a tilt of -10, read
    // as 350, can be compared with a limit.
    return degrees > 180 ? degrees - 360 : degrees;
}

// End tiles and ordinary ones carry the same component, so the object's name is what tells them
// apart.
bool isEndTile(const PlatformElement& tile) {
    return tile.name() == "Platform Ground End";
}

// One theme with the track it should give. The step is 2 plus the theme's spacing, a wall stands
// every 10 steps, and tilesToFinish is 10 * (categories + 1). The finish tile's index is one less
// than that count, so levelLength is (tilesToFinish - 1) * step: 49 * 2.5 = 122.5 for the swamp.
struct LayoutCase {
    const char* name;
    LevelTheme theme;
    int categories;
    float step;
    float laneStep;
    std::vector<float> wallZ;
    float levelLength;
    int tilesToFinish;
    float maxTilt;
};

class TrackLayoutTest : public TrackFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TrackLayoutTest, LanesTilesWallsAndBoundsFollowTheThemeSpacing) {
    const LayoutCase& c = GetParam();
    theme->setTheme(c.theme);
    std::vector<engine::Transform*> lanes;
    for (int lane = 0; lane < 5; ++lane) {
        lanes.push_back(&builder->buildPlatform(lane, engine::Color(0.2f, 0.6f, 0.9f),
                                                categories(c.categories), 'B', words(c.categories)));
    }

    EXPECT_FLOAT_EQ(builder->levelLength, c.levelLength);
    EXPECT_FLOAT_EQ(builder->levelMinX(), -1);
    // The bounds run from the outer edges of the outer lanes, one unit either side of a lane's
    // centre. In the swamp, lane 4 is centred on 10 and the bound is 11.
    EXPECT_FLOAT_EQ(builder->levelMaxX(), 4 * c.laneStep + 1);
    ASSERT_EQ(builder->platformWalls.size(), static_cast<std::size_t>(5 * c.categories));

    for (int lane = 0; lane < 5; ++lane) {
        SCOPED_TRACE(lane);
        EXPECT_NEAR(lanes[lane]->position().x, static_cast<float>(lane) * c.laneStep, EPS);

        std::vector<PlatformElement*> tiles = tilesOf(*lanes[lane]);
        // The tiles up to the finish tile, and one end tile beyond it.
        ASSERT_EQ(tiles.size(), static_cast<std::size_t>(c.tilesToFinish + 1));
        for (int i = 0; i < c.tilesToFinish; ++i) {
            EXPECT_NEAR(tiles[i]->transform().position().z, static_cast<float>(i) * c.step, EPS)
                << "tile " << i;
            EXPECT_NEAR(tiles[i]->transform().position().x, static_cast<float>(lane) * c.laneStep, EPS);
        }
        // The end tile is one step past the finish: 98 + 2 = 100 without spacing.
        EXPECT_NEAR(tiles.back()->transform().position().z, c.levelLength + c.step, EPS);
        EXPECT_TRUE(isEndTile(*tiles.front()));
        EXPECT_TRUE(isEndTile(*tiles.back()));
        EXPECT_FALSE(isEndTile(*tiles[1]));
        // Compared as an angle between rotations, because one orientation can be written as
        // several different sets of Euler angles.
        EXPECT_LT(engine::Rotation::angle(tiles.front()->transform().rotation(),
                                          engine::Rotation::fromEuler({0, 180, 0})),
                  1e-2f)
            << "the first tile is turned round";

        std::vector<PlatformWall*> walls = wallsOf(*lanes[lane]);
        ASSERT_EQ(walls.size(), c.wallZ.size());
        for (std::size_t k = 0; k < walls.size(); ++k) {
            EXPECT_NEAR(walls[k]->transform().position().z, c.wallZ[k], EPS);
            EXPECT_EQ(walls[k]->wallNumber, static_cast<int>(k) + 1);
            // platformWalls holds all the walls lane by lane, so with four categories the second
            // wall of lane 2 is at 2 * 4 + 1 = 9.
            EXPECT_EQ(builder->platformWalls[lane * c.categories + k].get(), walls[k]) << "build order";
        }
    }
}

TEST_P(TrackLayoutTest, TilesUnderWallsAndAtBothEndsAreNeverTilted) {
    const LayoutCase& c = GetParam();
    theme->setTheme(c.theme);
    buildLanes(3, c.categories);
    // Collected over all the lanes, since a single tile may happen to get a tilt close to zero.
    bool anyTilted = false;
    for (engine::Transform* lane : container->children()) {
        // The container also holds other children, such as the theme's surface; rfind from
        // position 0 is a test for the prefix "Lane".
        if (lane->gameObject().name().rfind("Lane", 0) != 0) {
            continue;
        }
        std::vector<PlatformElement*> tiles = tilesOf(*lane);
        // Starts at 1 because the first tile is turned by 180 degrees about y, which can read back
        // as 180 on both x and z and would look like a tilt.
        for (int i = 1; i < c.tilesToFinish; ++i) {
            engine::Vec3 angles = tiles[i]->transform().eulerAngles();
            float tiltX = signedAngle(angles.x);
            float tiltZ = signedAngle(angles.z);
            // Every tenth tile carries a wall, and the last index in this loop is the finish tile.
            bool mustBeFlat = i % 10 == 0 || i == c.tilesToFinish - 1;
            if (mustBeFlat) {
                EXPECT_NEAR(tiltX, 0, 1e-3f) << "tile " << i;
                EXPECT_NEAR(tiltZ, 0, 1e-3f) << "tile " << i;
            } else {
                EXPECT_LE(std::fabs(tiltX), c.maxTilt + 1e-3f) << "tile " << i;
                EXPECT_LE(std::fabs(tiltZ), c.maxTilt + 1e-3f) << "tile " << i;
                // Half a degree is far above rounding noise, so only a real tilt counts.
                anyTilted = anyTilted || std::fabs(tiltX) > 0.5f || std::fabs(tiltZ) > 0.5f;
            }
        }
    }
    // Works both ways: a theme with a limit must tilt some tile, and a theme without one must tilt
    // none.
    EXPECT_EQ(anyTilted, c.maxTilt > 0);
}

// The three-wall case shows that the length follows the categories: 40 tiles up to the finish, and
// 39 * 2 = 78.
INSTANTIATE_TEST_SUITE_P(
    Themes, TrackLayoutTest,
    ::testing::Values(
        LayoutCase{"FlyingPlatforms", LevelTheme::FlyingPlatforms, 4, 2, 2, {20, 40, 60, 80}, 98, 50, 0},
        LayoutCase{
            "FlyingPlatformsThreeWalls", LevelTheme::FlyingPlatforms, 3, 2, 2, {20, 40, 60}, 78, 40, 0},
        LayoutCase{"Water", LevelTheme::WaterLevel, 4, 2, 2, {20, 40, 60, 80}, 98, 50, 0},
        LayoutCase{"Swamp", LevelTheme::SwampLevel, 4, 2.5f, 2.5f, {25, 50, 75, 100}, 122.5f, 50, 10},
        LayoutCase{"Lava", LevelTheme::LavaLevel, 4, 2, 2, {20, 40, 60, 80}, 98, 50, 10},
        LayoutCase{"Slime", LevelTheme::SlimeLevel, 4, 2.5f, 2, {25, 50, 75, 100}, 122.5f, 50, 15}),
    [](const ::testing::TestParamInfo<LayoutCase>& testInfo) { return std::string(testInfo.param.name); });

class TrackBuilderTest : public TrackFixture {};

TEST_F(TrackBuilderTest, EveryTileAndWallOfALaneSharesOneTintedMaterial) {
    const engine::Color orange(0.9f, 0.6f, 0.1f);
    const engine::Color blue(0.0f, 0.45f, 0.7f);
    engine::Transform& first = builder->buildPlatform(0, orange, categories(4), 'B', words(4));
    engine::Transform& second = builder->buildPlatform(1, blue, categories(4), 'B', words(4));

    auto laneMaterial = tilesOf(first).front()->material();
    ASSERT_NE(laneMaterial, nullptr);
    EXPECT_EQ(laneMaterial->color(), orange);
    for (PlatformElement* tile : tilesOf(first)) {
        EXPECT_EQ(tile->material(), laneMaterial);
        // Checks the renderer as well as the tile's own accessor, so that what is drawn and what
        // the tile reports cannot differ.
        EXPECT_EQ(tile->meshRenderer->sharedMaterial(), laneMaterial);
    }
    for (PlatformWall* wall : wallsOf(first)) {
        // Without this, a wall with no elements would pass the loop below unchecked.
        ASSERT_FALSE(wall->platformElements.empty());
        for (const auto& element : wall->platformElements) {
            EXPECT_EQ(element->material(), laneMaterial);
        }
    }
    auto otherMaterial = tilesOf(second).front()->material();
    EXPECT_NE(otherMaterial, laneMaterial);
    EXPECT_EQ(otherMaterial->color(), blue);
    // Tinting has to work on a copy. If a lane coloured the base material itself, later lanes
    // would start from that colour.
    EXPECT_EQ(builder->platformMaterial->color(), engine::Color::white())
        << "the base material stays untinted";
}

TEST_F(TrackBuilderTest, TilesBeyondTheFinishFollowPlatformsAfterFinish) {
    // Set before the lane is built, because buildPlatform is what lays the tiles beyond the
    // finish.
    builder->platformsAfterFinish = 3;
    engine::Transform& lane = builder->buildPlatform(0, engine::Color::white(), categories(4), 'B', words(4));
    std::vector<PlatformElement*> tiles = tilesOf(lane);
    // The finish tile is counted among the three: 49 tiles before it, the finish tile at 98, and
    // two more at 100 and 102.
    ASSERT_EQ(tiles.size(), 52u);
    EXPECT_NEAR(tiles[50]->transform().position().z, 100, EPS);
    EXPECT_FALSE(isEndTile(*tiles[50]));
    EXPECT_NEAR(tiles[51]->transform().position().z, 102, EPS);
    EXPECT_TRUE(isEndTile(*tiles[51]));
}

TEST_F(TrackBuilderTest, TheFloorIsHiddenUntilTheFirstLaneAndStaysShownAfterClearing) {
    EXPECT_FALSE(floor->activeSelf());
    // Only building a lane shows the floor; a single tile goes through the same builder without
    // touching it.
    builder->buildSingleTile(engine::Color::white());
    EXPECT_FALSE(floor->activeSelf()) << "start-screen tiles leave the floor hidden";
    buildLanes(1, 4);
    EXPECT_TRUE(floor->activeSelf());
    builder->clearLevel();
    frame();
    EXPECT_TRUE(floor->activeSelf());
}

TEST_F(TrackBuilderTest, ASingleTileIsFlattenedAndTinted) {
    const engine::Color green(0, 0.62f, 0.45f);
    engine::Transform& root = builder->buildSingleTile(green);
    EXPECT_EQ(root.parent(), container);
    ASSERT_EQ(root.childCount(), 1);
    auto* tile = root.getChild(0)->gameObject().getComponent<PlatformElement>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->name(), "Platform Ground Single");
    // A quarter of the height, with the width and length unchanged.
    EXPECT_EQ(tile->transform().localScale(), engine::Vec3(1, 0.25f, 1));
    EXPECT_EQ(tile->material()->color(), green);
    // A lane at index 0 would have moved this bound to -1.
    EXPECT_EQ(builder->levelMinX(), 0) << "a single tile is no lane";
}

// The height, vertical scale and lean in degrees expected of a theme's pillars. Each pillar draws
// its own scale and lean, so these are limits and not exact values.
struct SurroundingsCase {
    const char* name;
    LevelTheme theme;
    float y;
    float minHeight;
    float maxHeight;
    float maxLean;
};

class TrackSurroundingsTest : public TrackFixture, public ::testing::WithParamInterface<SurroundingsCase> {};

TEST_P(TrackSurroundingsTest, PillarsStandEveryThreeUnitsAlongTheTrack) {
    const SurroundingsCase& c = GetParam();
    theme->setTheme(c.theme);
    // Set by hand without any lanes, since the length is all createSurroundings needs to place the
    // row.
    builder->levelLength = 98;
    builder->createSurroundings();

    std::vector<engine::Transform*> pillars;
    for (engine::Transform* child : container->children()) {
        if (child->gameObject().name() == "Background Pillar") {
            pillars.push_back(child);
        }
    }
    // Pillars stand at 0, 3, 6 and so on up to 96, the last multiple of 3 within 98, which makes
    // 32 + 1 = 33.
    ASSERT_EQ(pillars.size(), 33u);
    for (std::size_t j = 0; j < pillars.size(); ++j) {
        engine::Vec3 position = pillars[j]->position();
        EXPECT_NEAR(position.z, 3.0f * static_cast<float>(j), EPS);
        EXPECT_NEAR(position.y, c.y, EPS);
        // The whole range is to the left of the first lane, whose edge is at -1.
        EXPECT_GE(position.x, -15);
        EXPECT_LE(position.x, -5);
        engine::Vec3 scale = pillars[j]->localScale();
        EXPECT_FLOAT_EQ(scale.x, 3);
        EXPECT_FLOAT_EQ(scale.z, 3);
        EXPECT_GE(scale.y, c.minHeight);
        EXPECT_LE(scale.y, c.maxHeight);
        engine::Vec3 angles = pillars[j]->eulerAngles();
        EXPECT_LE(std::fabs(signedAngle(angles.x)), c.maxLean + 1e-2f);
        EXPECT_LE(std::fabs(signedAngle(angles.z)), c.maxLean + 1e-2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, TrackSurroundingsTest,
                         ::testing::Values(SurroundingsCase{"FlyingPlatforms", LevelTheme::FlyingPlatforms,
                                                            -30, 32, 42, 0},
                                           SurroundingsCase{"Swamp", LevelTheme::SwampLevel, -5, 7, 17, 15}),
                         [](const ::testing::TestParamInfo<SurroundingsCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST_F(TrackBuilderTest, NoPillarsWithoutATrack) {
    // Compared with the count before the call, because the container need not be empty at the
    // start. No lane has been built, so there is no length to fill.
    std::size_t before = container->children().size();
    builder->createSurroundings();
    EXPECT_EQ(container->children().size(), before);
}

// The width is players * lane step and the centre is half way between the outer lanes, (players -
// 1) * lane step / 2. Five swamp lanes give 5 * 2.5 = 12.5 and 4 * 2.5 / 2 = 5.
struct FinishCase {
    const char* name;
    LevelTheme theme;
    int players;
    float width;
    float centreX;
};

class TrackFinishLineLayoutTest : public TrackFixture, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(TrackFinishLineLayoutTest, TheLineStretchesAcrossEveryLaneAtTheEndOfTheTrack) {
    const FinishCase& c = GetParam();
    theme->setTheme(c.theme);
    buildLanes(c.players, 4);
    // Has to follow buildLanes, because the line takes its z from the length those lanes set.
    FinishLine& line = builder->addFinishLine(c.players);

    const float spacing = builder->platformLaneSpacing;
    EXPECT_NEAR(line.transform().position().x, c.centreX, EPS);
    EXPECT_NEAR(line.transform().position().z, builder->levelLength, EPS);
    EXPECT_EQ(line.transform().parent(), container);
    // The visible line leaves out one gap, so it ends flush with the outer tiles: five 2-unit
    // tiles and four 0.5 gaps are 12. The collider keeps the full 12.5.
    EXPECT_EQ(line.meshRenderer->transform().localScale(), engine::Vec3(c.width - spacing, 2, 1));
    EXPECT_EQ(line.boxCollider->size, engine::Vec3(c.width, 2, 2));
    // The particles are placed by the number of players and not by the width, so they are at 5
    // either side in the swamp too.
    EXPECT_EQ(line.leftParticles->transform().localPosition(), engine::Vec3(-c.players, 0, 0));
    EXPECT_EQ(line.rightParticles->transform().localPosition(), engine::Vec3(c.players, 0, 0));
    ASSERT_NE(line.material, nullptr);
    EXPECT_EQ(line.meshRenderer->sharedMaterial(), line.material);
    EXPECT_EQ(line.material->mainTextureScale, engine::Vec2(2 * (c.width - spacing), 4));

    // A second line has a material of its own, so tiling one never changes the other.
    FinishLine& other = builder->addFinishLine(2);
    EXPECT_NE(other.material, line.material);
}

INSTANTIATE_TEST_SUITE_P(Themes, TrackFinishLineLayoutTest,
                         ::testing::Values(FinishCase{"FiveFlying", LevelTheme::FlyingPlatforms, 5, 10, 4},
                                           FinishCase{"FourFlying", LevelTheme::FlyingPlatforms, 4, 8, 3},
                                           FinishCase{"FiveSwamp", LevelTheme::SwampLevel, 5, 12.5f, 5}),
                         [](const ::testing::TestParamInfo<FinishCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST_F(TrackBuilderTest, ClearingRemovesTheTrackButKeepsTheCameraAndTheSpacing) {
    theme->setTheme(LevelTheme::SwampLevel);
    engine::Transform& lane = builder->buildPlatform(0, engine::Color::white(), categories(4), 'B', words(4));
    builder->addFinishLine(1);
    builder->createSurroundings();
    builder->buildSingleTile(engine::Color::white());

    // The camera rides on the player's character during a race.
    engine::GameObject& rider = engine::GameObject::create("Character", &lane);
    engine::GameObject& cameraObject = engine::GameObject::create("Main Camera", &rider.transform());
    cameraObject.setTag(engine::Camera::MAIN_CAMERA_TAG);
    cameraObject.addComponent<engine::Camera>();
    cameraObject.transform().setLocalPosition({1.84f, 7.51f, -9.29f});
    // Kept for later, because detaching must leave the camera where it is in the world although
    // its local position changes.
    engine::Vec3 cameraWorld = cameraObject.transform().position();
    engine::Ref<engine::GameObject> camera(&cameraObject);
    engine::Ref<engine::Transform> laneRef(&lane);

    builder->clearLevel();
    // These are reset by clearLevel itself, before any frame runs, so a new track can be started
    // straight away.
    EXPECT_EQ(builder->levelLength, 0);
    EXPECT_EQ(builder->levelMinX(), 0);
    EXPECT_EQ(builder->levelMaxX(), 0);
    EXPECT_TRUE(builder->platformWalls.empty());
    frame();

    EXPECT_FALSE(laneRef) << "the lane is destroyed at the end of the frame";
    // Everything is gone, the swamp's surface included, since that is a child of the container as
    // well.
    EXPECT_EQ(container->childCount(), 0);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->transform().parent(), nullptr);
    EXPECT_NEAR(glm::length(camera->transform().position() - cameraWorld), 0, EPS);
    EXPECT_FLOAT_EQ(builder->platformSpacing, 0.5f) << "spacing belongs to the theme, not to the track";
    EXPECT_FLOAT_EQ(builder->platformMaxTiltAngle, 10);

    // The next race starts from fresh bounds.
    builder->buildPlatform(2, engine::Color::white(), categories(4), 'B', words(4));
    // Lane 2 is centred on 2 * 2.5 = 5. The bounds start from this lane and not from the cleared
    // zeros, which would have left the minimum at 0.
    EXPECT_FLOAT_EQ(builder->levelMinX(), 4);
    EXPECT_FLOAT_EQ(builder->levelMaxX(), 6);
    EXPECT_FLOAT_EQ(builder->levelLength, 122.5f);
}

TEST_F(TrackBuilderTest, ShowAllWallTextShowsTheScreenOfEveryWall) {
    buildLanes(2, 4);
    // The screens must start out hidden, or the checks after showAllWallText would prove nothing.
    for (const auto& wall : builder->platformWalls) {
        EXPECT_FALSE(wall->categoryText->gameObject().activeSelf());
    }
    builder->showAllWallText();
    for (const auto& wall : builder->platformWalls) {
        EXPECT_TRUE(wall->categoryText->gameObject().activeSelf());
        EXPECT_TRUE(wall->inputBackgroundImage->gameObject().activeSelf());
    }
}

} // namespace
} // namespace lanes::testing
