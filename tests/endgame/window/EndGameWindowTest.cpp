/*
 * Builds the bonus stage from its prefabs and config, runs it frame by frame, captures the drawn
 * picture and looks for expected colours at places projected from the world or taken from the
 * canvas. The fixture's setup makes the scene, sun, camera, level, racer and stage in that order
 * and keeps raw pointers that the tests steer by. Both tests put the racer near the end of the
 * track, start the stage with a list of words, tick to the wanted moment and capture only then.
 * The checks ask for a minimum number of matches rather than an exact image, so small shifts in
 * lighting or layout do not fail them.
 */
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/ConfigFile.h"
#include "src/app/EndGameSceneData.h"
#include "src/app/prefabs/CharacterPrefab.h"
#include "src/app/prefabs/EndGamePrefabs.h"
#include "src/app/prefabs/SkinModels.h"
#include "src/app/prefabs/TrackPrefabs.h"
#include "src/endgame/BonusTextContainer.h"
#include "src/endgame/EndGameBuilder.h"
#include "src/endgame/EndGameController.h"
#include "src/endgame/EndGameCylinder.h"
#include "src/endgame/EndGameLetterBlock.h"
#include "src/endgame/EndGameOnBoarding.h"
#include "src/progression/CharacterModelTemplate.h"
#include "src/progression/PersistableStateController.h"
#include "src/race/CameraController.h"
#include "src/race/Character.h"
#include "src/race/LevelBuilder.h"
#include "src/race/ThemeController.h"
#include "tests/engine/sdl/WindowFixture.h"
#include "tests/engine/storage/TempDataDir.h"
#include "tests/support/ProcessState.h"

#include <cmath>

namespace lanes::testing {
namespace {

using engine::testing::Picture;

// Chromaticity: the colour with its brightness taken out, so a lit or shaded face of a coloured
// surface still matches its material's colour.
engine::Vec3 chroma(const engine::Color& c) {
    // Dividing by the sum leaves each channel's share: (0.8, 0.4, 0.4) and the same colour half
    // lit, (0.4, 0.2, 0.2), both give (0.5, 0.25, 0.25).
    const float sum = c.r + c.g + c.b;
    // A sum of 0.05 or less counts as black and gives even shares of a third, which avoids a
    // division by zero and keeps noise in dark pixels from passing for a hue.
    return sum > 0.05f ? engine::Vec3(c.r, c.g, c.b) / sum : engine::Vec3(1.0f / 3);
}

// The bonus stage as the game builds it: three lanes of the flying-platforms theme, the player's
// racer in its skin on the middle one, the race camera, the sun, and the stage's controller and
// course from the game's prefabs and endgame.json, drawn in the real window off screen.
class EndGameWindowTest : public engine::testing::WindowFixture {
protected:
    void SetUp() override {
        // The reset comes before the base setup, and TearDown mirrors it by resetting after the
        // base teardown, so the whole life of the window lies between two resets.
        lanes::testing::ProcessState::reset();
        WindowFixture::SetUp();
        // The load callback is empty because the stage's objects are created by hand below, once
        // the scene is there to hold them.
        engine::SceneManager::registerScene(0, "Stage", [](engine::Scene&) {});
        engine::SceneManager::loadSceneImmediately(0);
        engine::Physics::attachToEngineLoop();
        // A fixed seed makes whatever draws from this generator repeat from run to run, so the
        // picture does not vary with it.
        engine::Random::initState(7);
        PersistableStateController::Create();

        engine::GameObject& sun = engine::GameObject::create("Sun");
        sun.transform().setRotation(engine::Rotation::fromEuler({50, -30, 0}));
        auto& light = sun.addComponent<engine::Light>();
        light.type = engine::LightType::Directional;
        light.intensity = 1.1f;

        engine::GameObject& cameraObject = engine::GameObject::create("Main Camera");
        cameraObject.setTag(engine::Camera::MAIN_CAMERA_TAG);
        camera = &cameraObject.addComponent<engine::Camera>();
        cameraObject.addComponent<CameraController>();

        engine::GameObject& level = engine::GameObject::create("Level");
        level.addComponent<ThemeController>();
        builder = &level.addComponent<LevelBuilder>();
        TrackPrefabs::setUp(*builder, engine::GameObject::create("Level Container").transform(),
                            TrackPrefabs::floor(nullptr));
        // Gives the objects made so far a frame to run before the builder is asked for the theme
        // and the platforms.
        tick();
        builder->setupTheme();
        // The lanes are alike; index 1 is the middle of 0, 1 and 2, and its root is remembered
        // because the character prefab needs it below.
        for (int lane = 0; lane < 3; ++lane) {
            engine::Transform& root =
                builder->buildPlatform(lane, engine::Color(0.34f, 0.71f, 0.91f), {}, 'B', {});
            if (lane == 1) {
                playerLane = &root;
            }
        }
        player = &CharacterPrefab::build(playerLane);
        // The model lookup is dereferenced at once, so the skin named here must exist.
        player->initialize(*SkinModels::model("Robo"), 0, engine::Color(0.9f, 0.6f, 0), true, "You", false);

        // The path starts from the source directory, so the test does not depend on the working
        // directory. The data stays in a member because the tests later compare pixels with its
        // block colour and use its cylinder radius.
        data = EndGameSceneData::read(
            ConfigFile::loadPath(std::filesystem::path(LANES_SOURCE_DIR) / "assets/config/endgame.json"));
        engine::GameObject& holder = engine::GameObject::create("EndGame");
        controller = &holder.addComponent<EndGameController>();
        courseBuilder = &holder.addComponent<EndGameBuilder>();
        // Both components must exist before this call, which wires them together with the loaded
        // data; the tick after it gives them a frame before a test takes over.
        EndGamePrefabs::setUp(*controller, *courseBuilder, data);
        tick();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        lanes::testing::ProcessState::reset();
    }

    // The colour of the stage's pixels round a world point, sampled over a small square.
    bool showsColourNear(const Picture& picture, engine::Vec3 world, const engine::Color& colour,
                         int radius) const {
        const engine::Vec3 screen = camera->worldToScreenPoint(world);
        // The projected z is the depth in front of the camera. At zero or below, the point is not
        // in view and its x and y say nothing useful.
        if (screen.z <= 0) {
            return false;
        }
        const engine::Vec3 wanted = chroma(colour);
        // The square has a side of 2 * radius + 1 pixels, so radius 2 reads up to 25 of them, and
        // a single match is enough.
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = static_cast<int>(screen.x) + dx;
                const int y = static_cast<int>(screen.y) + dy;
                // Pixels outside the picture are skipped rather than failing the search, so a
                // point just past the edge can still match through its neighbours inside.
                if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
                    continue;
                }
                const engine::Color seen = picture.at(x, y);
                // Very dark pixels have unreliable channel shares, so besides the close match in
                // chromaticity the pixel's channels must add up to more than 0.3.
                if (glm::distance(chroma(seen), wanted) < 0.06f && seen.r + seen.g + seen.b > 0.3f) {
                    return true;
                }
            }
        }
        return false;
    }
    // A label's glyphs: light strokes with the dark rim round them, near its place.
    static bool showsTextNear(const Picture& picture, engine::Vec3 screen, int radius) {
        // The two flags may be set by different pixels; the text counts as seen only when both
        // kinds occur in the square. The point is already in screen space and its depth is not
        // looked at here, so callers must first rule out points behind the camera.
        bool light = false;
        bool dark = false;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = static_cast<int>(screen.x) + dx;
                const int y = static_cast<int>(screen.y) + dy;
                if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
                    continue;
                }
                const engine::Color seen = picture.at(x, y);
                light = light || (seen.r > 0.9f && seen.g > 0.9f && seen.b > 0.9f);
                // Blue is allowed to go a little higher than red and green, so a dark rim with a
                // blue tint still counts as dark.
                dark = dark || (seen.r < 0.25f && seen.g < 0.25f && seen.b < 0.35f);
            }
        }
        return light && dark;
    }

    // Being a member rather than a local of SetUp, the directory exists before the persistable
    // state is created and outlasts TearDown.
    engine::testing::TempDataDir dataDir;
    // These pointers own nothing: they refer to components and transforms of the objects SetUp
    // creates, and are null until it has run.
    engine::Camera* camera = nullptr;
    LevelBuilder* builder = nullptr;
    engine::Transform* playerLane = nullptr;
    Character* player = nullptr;
    EndGameSceneData data;
    EndGameController* controller = nullptr;
    EndGameBuilder* courseBuilder = nullptr;
};

TEST_F(EndGameWindowTest, TheStageShowsTheLetterBridgeAndLabelledCylinders) {
    player->transform().setLocalPosition({0, 0, builder->levelLength - 1});
    controller->startEndGame(*player, {"Watermelon", "Strawberry", "Pineapple"});
    // On past the end of the track, laying the bridge, with every cylinder risen.
    for (int i = 0; i < 600 && controller->laidBlocks().size() < 6; ++i) {
        tick();
    }
    // Thirty more frames pass before the capture, and laying may go on meanwhile, so the count is
    // checked as at least six rather than exactly six.
    tick(30);
    ASSERT_GE(controller->laidBlocks().size(), 6u);
    ASSERT_TRUE(controller->isRunning());

    const Picture picture = capture();
    ASSERT_FALSE(picture.rgba.empty());

    int blocksSeen = 0;
    for (const auto& block : controller->laidBlocks()) {
        // Beside the letter, on the plank's top.
        const engine::Vec3 side = block->transform().transformPoint({0.42f, 0.05f, 0});
        // The point lies off the middle of the plank and the radius is only 2, so the letter's
        // dark strokes are unlikely to be what gets sampled.
        blocksSeen += showsColourNear(picture, side, data.blockColor, 2) ? 1 : 0;
    }
    // Four of the six or more blocks are enough, which leaves room for some that are hidden or out
    // of view.
    EXPECT_GE(blocksSeen, 4) << "the laid letter blocks are drawn";
    int lettersSeen = 0;
    for (const auto& block : controller->laidBlocks()) {
        // The letter stands on its plank: dark strokes just above the plank's top.
        const engine::Vec3 foot = camera->worldToScreenPoint(block->letterLabel->transform().position());
        // One column of pixels is read upwards from the label's position, from 2 to 29 pixels
        // above it, and the scan stops at the first dark one. Depth and x do not change during the
        // scan; having them in the loop condition means it never begins for a letter out of view.
        bool ink = false;
        const int x = static_cast<int>(foot.x);
        // A letter outside the picture is not seen (reading there would run past the pixels).
        for (int dy = 2; dy < 30 && !ink && foot.z > 0 && x >= 0 && x < picture.width; ++dy) {
            const int y = static_cast<int>(foot.y) + dy;
            if (y < 0 || y >= picture.height) {
                continue;
            }
            const engine::Color seen = picture.at(x, y);
            ink = seen.r + seen.g + seen.b < 0.9f;
        }
        lettersSeen += ink ? 1 : 0;
    }
    EXPECT_GE(lettersSeen, 4) << "the blocks carry their letters";

    int labelledCylinders = 0;
    for (const auto& cylinder : courseBuilder->endGameCylinders()) {
        const engine::Vec3 label =
            camera->worldToScreenPoint(cylinder->multiplierLabel->transform().position());
        // A margin of 10 pixels drops labels that are cut by the picture's edge. A dropped
        // cylinder is not a failure, it just adds nothing to the final count.
        const bool inPicture = label.z > 0 && label.x > 10 && label.y > 10 &&
                               label.x < static_cast<float>(picture.width - 10) &&
                               label.y < static_cast<float>(picture.height - 10);
        if (!inPicture) {
            continue;
        }
        // The sample sits 0.6 below the cylinder's origin and towards negative z by 0.8 of its
        // scaled radius: with radius 2 and a z scale of 1 that is 1.6. The scale is included so
        // that the point follows the cylinder's actual size.
        const engine::Vec3 front =
            cylinder->transform().position() +
            engine::Vec3(0, -0.6f, -data.cylinderRadius * cylinder->transform().lossyScale().z * 0.8f);
        // A cylinder with multiplier 10 is accepted without a colour sample, so for that one only
        // the label decides.
        const bool coloured =
            cylinder->multiplier() == 10 ? true : showsColourNear(picture, front, cylinder->color, 4);
        if (coloured && showsTextNear(picture, label, 14)) {
            ++labelledCylinders;
        }
    }
    EXPECT_GE(labelledCylinders, 2) << "at least two cylinders are drawn in their colour with their label";
}

TEST_F(EndGameWindowTest, TheStageOpensWithTheBonusBannerAndTheSteeringHintOnScreen) {
    EndGamePrefabs::Screens screens = EndGamePrefabs::buildScreens(data);
    // The controller receives both screens before the stage starts, so that starting it can bring
    // them up.
    controller->endGameOnBoarding = &screens.onBoarding;
    controller->bonusTextContainer = &screens.bonusBanner;
    tick();
    player->transform().setLocalPosition({0, 0, builder->levelLength - 1});
    controller->startEndGame(*player, {"Pear"});
    // The banner's word has dropped in and the hint has come up.
    tick(48);
    // The frame count is fixed because the capture has to fall while both are showing. These
    // assertions stop the test early if either is not active, instead of letting the pixel counts
    // fail without a clear cause.
    ASSERT_TRUE(screens.bonusBanner.bonusText->gameObject().activeInHierarchy());
    ASSERT_TRUE(screens.onBoarding.gameObject().activeInHierarchy());
    const Picture picture = capture();
    ASSERT_FALSE(picture.rgba.empty());

    auto countNear = [&](const engine::RectTransform& area, auto matches) {
        // An overlay canvas's world space is the screen's pixels.
        const std::array<engine::Vec3, 4> corners = area.getWorldCorners();
        int count = 0;
        // Corners 0 and 2 are opposite ones, with 0 at the lower x and y, so the two loops cover
        // the whole area. Steps of 2 read a quarter of the pixels: an area of 200 by 100 gives 100
        // * 50 = 5000 samples.
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); y += 2) {
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); x += 2) {
                // The bounds come first in the condition, so a pixel is read only when it lies
                // inside the picture.
                if (x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
                    matches(picture.at(x, y))) {
                    ++count;
                }
            }
        }
        return count;
    };
    const auto& bannerText = screens.bonusBanner.bonusText->rectTransform();
    const int yellow = countNear(
        bannerText, [](const engine::Color& c) { return c.r > 0.85f && c.g > 0.7f && c.b < 0.35f; });
    // Counts are of samples, not pixels: more than 50 samples stand for roughly 200 yellow pixels.
    EXPECT_GT(yellow, 50) << "the banner's word is drawn in yellow";
    // The cast is unchecked and relies on the hint being a canvas object, whose transform is a
    // RectTransform.
    const auto& hint = static_cast<const engine::RectTransform&>(screens.onBoarding.transform());
    const int white =
        countNear(hint, [](const engine::Color& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; });
    const int dark =
        countNear(hint, [](const engine::Color& c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.4f; });
    EXPECT_GT(white, 50) << "the hint's words and hand are drawn";
    // The panel must give far more samples than the words, so dark outlines round a few letters
    // would hardly pass for it.
    EXPECT_GT(dark, 200) << "on the hint's dark panel";
}

} // namespace
} // namespace lanes::testing
