/*
 * Switches the level theme and checks what changes in the scene, then steps frames to watch the
 * liquid surface under the track: how its material scrolls, how its bubbles appear, grow and
 * burst, and how it splashes. The surface is taken from the front of builder->themeItems after
 * theme->setTheme, and the builder's spacing and length fields carry the theme's effect over to
 * the lanes and to the depth range of the bubbles. Results that depend on time or on destruction
 * are read only after frames have run.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "src/app/prefabs/ThemePrefabs.h"
#include "src/race/SwampBubble.h"
#include "src/race/Water.h"
#include "tests/race/TrackFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lanes::testing {
namespace {

// One step at 60 frames per second. The timing tests take their tolerances from it, since anything
// checked once per frame can be up to one step late.
constexpr float FRAME = 1.0f / 60;

// Looks at the direct children of the surface. A bubble marked for destruction is still a child
// until the frame ends, so it is skipped here and a burst lowers the count at once.
std::vector<SwampBubble*> bubblesUnder(const engine::Transform& surface) {
    std::vector<SwampBubble*> bubbles;
    for (engine::Transform* child : surface.children()) {
        if (auto* bubble = child->gameObject().getComponent<SwampBubble>()) {
            if (!bubble->isDestroyPending()) {
                bubbles.push_back(bubble);
            }
        }
    }
    return bubbles;
}

// Finds the first match among root objects only, so null can also mean that an object of that name
// exists but has a parent.
engine::GameObject* rootNamed(const std::string& name) {
    for (engine::GameObject* root : engine::SceneManager::activeScene().rootGameObjects()) {
        if (root->name() == name) {
            return root;
        }
    }
    return nullptr;
}

// What one theme should leave behind. The spacings are gaps added to the 2 units a tile takes, so
// 0.5 makes a step of 2.5; tilt is the largest tile angle in degrees.
struct ThemeCase {
    const char* name;
    LevelTheme theme;
    const char* surface; // nullptr: none
    float spacing;
    float laneSpacing;
    float tilt;
    bool bubbles;
};

class ThemeSwitchTest : public TrackFixture, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(ThemeSwitchTest, SettingAThemeDressesTheSceneAtOnce) {
    const ThemeCase& c = GetParam();
    // Start from another theme, so that its surface has to go.
    theme->setTheme(c.theme == LevelTheme::LavaLevel ? LevelTheme::SlimeLevel : LevelTheme::LavaLevel);
    // The starting theme is Lava or Slime, both of which have a surface, so front() is valid here.
    // The Ref turns false once its object is destroyed, which is what the later check reads.
    engine::Ref<engine::GameObject> previous = builder->themeItems.front();

    theme->setTheme(c.theme);
    EXPECT_EQ(theme->currentTheme, c.theme);
    // The skyboxes are indexed by the numeric value of the theme, so their order has to match the
    // order of LevelTheme.
    EXPECT_EQ(engine::RenderSettings::skybox(), builder->skyboxes[static_cast<std::size_t>(c.theme)]);
    EXPECT_FLOAT_EQ(builder->platformSpacing, c.spacing);
    EXPECT_FLOAT_EQ(builder->platformLaneSpacing, c.laneSpacing);
    EXPECT_FLOAT_EQ(builder->platformMaxTiltAngle, c.tilt);
    if (c.surface == nullptr) {
        EXPECT_TRUE(builder->themeItems.empty());
    } else {
        ASSERT_EQ(builder->themeItems.size(), 1u);
        engine::GameObject& surface = *builder->themeItems.front();
        EXPECT_EQ(surface.name(), c.surface);
        EXPECT_EQ(surface.transform().parent(), container);
        EXPECT_EQ(surface.transform().position(), engine::Vec3(0, -1, 0));
        ASSERT_NE(surface.getComponent<Water>(), nullptr);
        EXPECT_EQ(static_cast<bool>(surface.getComponent<Water>()->bubbleTemplate), c.bubbles);
    }
    // Destruction waits for the end of the frame, so the old surface is gone only after this step,
    // although themeItems has already let go of it.
    frame();
    EXPECT_FALSE(previous) << "the surface of the previous theme is destroyed";

    // The next race's lanes take the theme's spacing.
    engine::Transform& lane = builder->buildPlatform(1, engine::Color::white(), categories(4), 'B', words(4));
    // Lane 1 stands one lane step from the origin: 2.5 for the swamp, but 2 for the slime, whose
    // spacing widens only the gaps along the track.
    EXPECT_FLOAT_EQ(lane.position().x, 2 + c.laneSpacing);
    // Four categories put the finish on the 50th tile, 49 steps from the start: 49 * 2.5 = 122.5
    // for the swamp and 98 without spacing.
    EXPECT_FLOAT_EQ(builder->levelLength, 49 * (2 + c.spacing));
}

INSTANTIATE_TEST_SUITE_P(
    Themes, ThemeSwitchTest,
    ::testing::Values(ThemeCase{"FlyingPlatforms", LevelTheme::FlyingPlatforms, nullptr, 0, 0, 0, false},
                      ThemeCase{"Water", LevelTheme::WaterLevel, "Water Surface", 0, 0, 0, false},
                      ThemeCase{"Swamp", LevelTheme::SwampLevel, "Swamp Surface", 0.5f, 0.5f, 10, true},
                      ThemeCase{"Lava", LevelTheme::LavaLevel, "Lava Surface", 0, 0, 10, false},
                      ThemeCase{"Slime", LevelTheme::SlimeLevel, "Slime Surface", 0.5f, 0, 15, false}),
    [](const ::testing::TestParamInfo<ThemeCase>& testInfo) { return std::string(testInfo.param.name); });

class ThemeSurfaceTest : public TrackFixture {
protected:
    // Needs a theme that has a surface. FlyingPlatforms leaves themeItems empty, and front() on an
    // empty vector is undefined.
    engine::GameObject& surfaceOf(LevelTheme level) {
        theme->setTheme(level);
        return *builder->themeItems.front();
    }
};

TEST_F(ThemeSurfaceTest, TheSurfaceScrollsItsOwnCopyOfTheMaterial) {
    engine::GameObject& surface = surfaceOf(LevelTheme::WaterLevel);
    Water& water = *surface.getComponent<Water>();
    ASSERT_NE(water.waterMaterial, nullptr);
    EXPECT_EQ(water.meshRenderer->sharedMaterial(), water.waterMaterial);
    // Sixty steps make one second, so the offset should come to waterCurrent itself.
    frames(60, FRAME);
    engine::Vec2 expected = water.waterCurrent * 1.0f;
    EXPECT_NEAR(water.waterMaterial->mainTextureOffset.x, expected.x, 1e-4f);
    EXPECT_NEAR(water.waterMaterial->mainTextureOffset.y, expected.y, 1e-4f);

    // Another surface of the same theme starts from the untouched material.
    theme->setTheme(LevelTheme::WaterLevel);
    Water& next = *builder->themeItems.front()->getComponent<Water>();
    // No frame has run since the second setTheme, so the first surface is still there to compare
    // with. If both shared one material, the new surface would start with the old one's offset.
    EXPECT_NE(next.waterMaterial, water.waterMaterial);
    EXPECT_EQ(next.waterMaterial->mainTextureOffset, engine::Vec2(0, 0));
}

TEST_F(ThemeSurfaceTest, ASwampMakesOneBubbleEveryThreeTenthsOfASecond) {
    engine::GameObject& surface = surfaceOf(LevelTheme::SwampLevel);
    const double created = engine::Time::time();
    std::vector<double> spawnTimes;
    std::size_t seen = 0;
    // Bubbles live at least 4 seconds, so none bursts within this time.
    while (engine::Time::time() < created + 3.5) {
        frame(FRAME);
        std::size_t now = bubblesUnder(surface.transform()).size();
        // Each growth of the count is recorded as one spawn time, which is only right if two
        // bubbles never arrive in the same frame.
        ASSERT_LE(now, seen + 1) << "at most one bubble per frame";
        if (now > seen) {
            spawnTimes.push_back(engine::Time::time());
        }
        seen = now;
    }
    // 3.5 seconds hold eleven full waits of 0.3 (3.3 seconds), and a twelfth would end at 3.6.
    ASSERT_EQ(spawnTimes.size(), 11u);
    // The surface starts on the frame after it is made, then waits 0.3 seconds.
    EXPECT_GE(spawnTimes.front() - created, 0.3);
    EXPECT_LE(spawnTimes.front() - created, 0.3 + 2 * FRAME + 1e-3);
    for (std::size_t i = 1; i < spawnTimes.size(); ++i) {
        double gap = spawnTimes[i] - spawnTimes[i - 1];
        EXPECT_GE(gap, 0.3 - 1e-3);
        // 0.3 seconds is 18 frames, so rounding decides whether a wait ends on the 18th or the
        // 19th; hence the allowance of one frame.
        EXPECT_LE(gap, 0.3 + FRAME + 1e-3);
    }
}

TEST_F(ThemeSurfaceTest, SurfacesWithoutABubbleTemplateMakeNone) {
    for (LevelTheme level : {LevelTheme::WaterLevel, LevelTheme::LavaLevel, LevelTheme::SlimeLevel}) {
        engine::GameObject& surface = surfaceOf(level);
        // Two seconds, more than six of the swamp's bubble intervals.
        frames(120, FRAME);
        EXPECT_TRUE(bubblesUnder(surface.transform()).empty()) << surface.name();
    }
}

TEST_F(ThemeSurfaceTest, BubblesRiseAcrossTheLanesUpToTheClampedDepth) {
    buildLanes(5, 4); // flying platforms: levelLength 98, lanes from x = -1 to 9
    ASSERT_FLOAT_EQ(builder->levelLength, 98);
    // Read while the lanes are in place, because the depth is worked out from the builder's
    // levelLength.
    EXPECT_FLOAT_EQ(Water::bubbleMaxZ(), 48);
    engine::GameObject& surface = surfaceOf(LevelTheme::SwampLevel);

    // Remembers the bubbles already measured, so that each position is checked on the frame it is
    // first seen. These are Refs because bubbles burst during the run and a freed address could be
    // used again.
    std::vector<engine::Ref<SwampBubble>> known;
    float minZ = 1e9f;
    float maxZ = -1e9f;
    for (int i = 0; i < 60 * 15; ++i) {
        frame(FRAME);
        for (SwampBubble* bubble : bubblesUnder(surface.transform())) {
            if (std::find(known.begin(), known.end(), bubble) != known.end()) {
                continue;
            }
            known.emplace_back(bubble);
            engine::Vec3 at = bubble->transform().localPosition();
            // The lanes reach from -1 to 9, and bubbles may appear up to 10 units beyond either
            // side.
            EXPECT_GE(at.x, -11);
            EXPECT_LE(at.x, 19);
            EXPECT_EQ(at.y, 0);
            minZ = std::min(minZ, at.z);
            maxZ = std::max(maxZ, at.z);
        }
    }
    // Fifteen seconds at one bubble per 0.3 give about 50; late frames take a few off.
    ASSERT_GT(known.size(), 40u);
    EXPECT_GE(minZ, -5);
    // With the upper check below, this makes sure the draws spread over the whole range from -5 to
    // 48 instead of staying in a part of it.
    EXPECT_LT(minZ, 0);
    EXPECT_LE(maxZ, 48);
    EXPECT_GT(maxZ, 40);
}

TEST_F(ThemeSurfaceTest, BubbleDepthFollowsTheTrackLengthAndTileSettings) {
    struct Case {
        float levelLength;
        float spacing;
        int platformsAfterFinish;
        float expected;
    };
    // The expected values agree with 10 + 2 * (levelLength + platformsAfterFinish * (2 +
    // spacing)), held to at most 48. For length 5 and spacing 0.5 that is 10 + 2 * (5 + 2 * 2.5) =
    // 30; for length 98 the limit applies.
    for (const Case& c : {Case{98, 0, 2, 48}, Case{10, 0, 2, 38}, Case{0, 0, 2, 18}, Case{5, 0.5f, 2, 30},
                          Case{0, 0, 0, 10}}) {
        builder->levelLength = c.levelLength;
        builder->platformSpacing = c.spacing;
        builder->platformsAfterFinish = c.platformsAfterFinish;
        EXPECT_FLOAT_EQ(Water::bubbleMaxZ(), c.expected) << c.levelLength << " " << c.spacing;
    }
}

TEST_F(ThemeSurfaceTest, ABubbleGrowsToItsDrawnSizeAndBurstsIntoParticles) {
    engine::GameObject& pond = engine::GameObject::create("Pond");
    pond.transform().setPosition({0, -1, 0});
    SwampBubble& bubble = engine::Instantiate(ThemePrefabs::swampBubble(), &pond.transform());
    bubble.transform().setLocalPosition({2, 0, 7});
    // Equal minimum and maximum leave nothing to chance: growing 0.02 a second up to 0.6 takes 30
    // seconds.
    bubble.minBurstAmount = bubble.maxBurstAmount = 0.6f;
    bubble.minGrowSpeed = bubble.maxGrowSpeed = 0.02f;
    engine::Ref<SwampBubble> alive(&bubble);

    // The limits are absolute times, so the test counts on the clock starting near zero. At 29.8
    // seconds the size is 29.8 * 0.02 = 0.596, just short of the burst.
    while (engine::Time::time() < 29.8) {
        frame(0.1f);
    }
    ASSERT_TRUE(alive);
    EXPECT_NEAR(alive->transform().localScale().x, 0.596f, 0.003f);
    EXPECT_TRUE(pond.transform().childCount() == 1) << "no burst yet";

    while (engine::Time::time() < 30.2) {
        frame(0.1f);
    }
    EXPECT_FALSE(alive);
    // The bubble has left the pond and the burst has taken its place, so the count is one again.
    ASSERT_EQ(pond.transform().childCount(), 1);
    auto* burst = pond.transform().getChild(0)->gameObject().getComponent<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->transform().position(), engine::Vec3(2, -1, 7));
    EXPECT_TRUE(burst->isAlive());
}

TEST_F(ThemeSurfaceTest, ACharacterFallingInMakesASplashOnTheSurface) {
    engine::GameObject& surface = surfaceOf(LevelTheme::WaterLevel);
    // Both bodies get the same collider and starting place, so the tag is the only difference that
    // can decide who splashes.
    auto makeBody = [](const char* name, const char* tag) -> engine::GameObject& {
        engine::GameObject& body = engine::GameObject::create(name);
        body.setTag(tag);
        body.transform().setPosition({3, 1, 10});
        body.addComponent<engine::BoxCollider>().size = {0.8f, 1.8f, 0.8f};
        return body;
    };
    engine::GameObject& character = makeBody("Racer", "Character");
    engine::GameObject& crate = makeBody("Crate", "Untagged");
    frames(3, FRAME);
    EXPECT_EQ(rootNamed("Water Splash"), nullptr) << "standing on the track is no fall";

    character.transform().setPosition({3, -2.5f, 10});
    crate.transform().setPosition({5, -2.5f, 10});
    frames(3, FRAME);
    engine::GameObject* splash = rootNamed("Water Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->transform().parent(), nullptr);
    EXPECT_NEAR(splash->transform().position().x, 3, 1e-4f);
    // The body is at y = -2.5 but the splash belongs on the surface at -1, so x and z come from
    // the body and the height from the surface, raised by 0.01.
    EXPECT_NEAR(splash->transform().position().y, surface.transform().position().y + 0.01f, 1e-4f);
    EXPECT_NEAR(splash->transform().position().z, 10, 1e-4f);
    // rootNamed stops at the first match, so the splashes have to be counted to show that the
    // crate made none.
    int splashes = 0;
    for (engine::GameObject* root : engine::SceneManager::activeScene().rootGameObjects()) {
        splashes += root->name() == "Water Splash";
    }
    EXPECT_EQ(splashes, 1) << "only the character splashes";
}

} // namespace
} // namespace lanes::testing
