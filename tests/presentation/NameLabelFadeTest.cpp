#include "src/presentation/NameLabelFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "src/app/prefabs/CharacterPrefab.h"
#include "src/race/Character.h"
#include "tests/progression/SceneFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace lanes::testing {
namespace {

// A racer from the game's prefab with its name above its head, and the main camera.
class NameLabelFadeTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::GameObject& cameraObject = engine::GameObject::create("Main Camera");
        cameraObject.setTag(engine::Camera::MAIN_CAMERA_TAG);
        camera = &cameraObject.addComponent<engine::Camera>();
        racer = &CharacterPrefab::build(nullptr);
        name().text = "You";
    }

    engine::TextMesh& name() const { return *racer->nameText; }
    engine::Vec3 anchor() const { return name().transform().position(); }
    engine::Vec2 size() const { return NameLabelFade::sizeOf(name()); }
    float alpha() const { return engine::CanvasGroup::alphaFor(name().gameObject()); }

    // The distance from `eye` to the name as a camera looking along +z draws it.
    float distanceFromFront(engine::Vec3 eye) const {
        return NameLabelFade::distanceFrom(eye, {1, 0, 0}, {0, 1, 0}, name());
    }

    engine::Camera* camera = nullptr;
    Character* racer = nullptr;
};

TEST_F(NameLabelFadeTest, ANameIsMeasuredInTheWorldWithItsScale) {
    const engine::Vec2 you = size();
    EXPECT_GT(you.x, 0.3f);
    EXPECT_GT(you.y, 0.2f);
    EXPECT_LT(you.y, 0.5f) << "one line";
    name().text = "Maximilian";
    EXPECT_GT(size().x, 2.5f * you.x);
    name().transform().setLocalScale(engine::Vec3(2));
    EXPECT_NEAR(size().y, 2 * you.y, 1e-4f);
}

// The name hangs above its anchor (its lower middle) and faces the camera.
TEST_F(NameLabelFadeTest, TheDistanceIsToTheNearestPointOfTheNameAsDrawn) {
    name().text = "Maximilian Longbottom";
    const engine::Vec2 half{size().x / 2, size().y / 2};
    struct Case {
        const char* where;
        engine::Vec3 offset;
        float distance;
    };
    const Case cases[] = {
        {"straight in front", {0, half.y, -3}, 3},
        {"just above", {0.2f, 2 * half.y + 0.5f, 0}, 0.5f},
        {"beside its last letter, far from its middle", {half.x + 0.4f, half.y, 0}, 0.4f},
        {"below and behind its first letter",
         {-half.x - 0.3f, -0.4f, 1.2f},
         std::sqrt(0.09f + 0.16f + 1.44f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(distanceFromFront(anchor() + c.offset), c.distance, 1e-4f) << c.where;
    }
}

// Where the camera stands, from the racer's feet, and how much of the name it shows.
struct FadeCase {
    const char* name;
    const char* shownName;
    engine::Vec3 eye;
    float lowest;
    float highest;
};

class NameLabelFadeDistanceTest : public NameLabelFadeTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(NameLabelFadeDistanceTest, TheNameFadesOutAsTheCameraComesClose) {
    const FadeCase& c = GetParam();
    name().text = c.shownName;
    camera->transform().setPosition(c.eye);
    frame();
    EXPECT_GE(alpha(), c.lowest);
    EXPECT_LE(alpha(), c.highest);
}

INSTANTIATE_TEST_SUITE_P(
    CameraPlaces, NameLabelFadeDistanceTest,
    ::testing::Values(
        // Where the camera rides, behind and above the racer.
        FadeCase{"Riding", "You", {1.84f, 7.51f, -9.29f}, 1, 1},
        // In front of the racer at the finish.
        FadeCase{"FinishView", "You", {2.09f, 2.86f, 5.54f}, 1, 1},
        FadeCase{"PassingOverTheHead", "You", {0, 3.3f, 0.1f}, 0, 0},
        FadeCase{"HalfWayIn", "You", {0, 3.0f, -2.0f}, 0.05f, 0.95f},
        FadeCase{"BesideTheEndOfALongName", "Maximilian Longbottom", {2.6f, 3.0f, 0}, 0, 0}),
    [](const ::testing::TestParamInfo<FadeCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(NameLabelFadeTest, TheNameComesBackWholeOnceTheCameraHasPassed) {
    camera->transform().setPosition({0, 3.3f, 0});
    frame();
    ASSERT_EQ(alpha(), 0);
    camera->transform().setPosition({1.84f, 7.51f, -9.29f});
    frame();
    EXPECT_EQ(alpha(), 1);
}

} // namespace
} // namespace lanes::testing
