/*
 * Checks the camera's conversions between world, viewport and screen space, its drawing matrices,
 * the choice of the main camera, and the lookup of render textures by name. The fixture gives each
 * camera test a reset scene and a 540x960 screen. The conversion tests use a camera moved off the
 * origin and turned to look along +x, so that swapped axes or a forgotten offset show in the
 * numbers. The z of a viewport or screen point carries the depth in front of the camera.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderTexture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine::test {
namespace {

constexpr float TOLERANCE = 1e-4f;

void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE);
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE);
    EXPECT_NEAR(actual.z, expected.z, TOLERANCE);
}

class CameraView : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::reset();
        Screen::setSize(540, 960);
    }
    void TearDown() override {
        SceneManager::reset();
        // The screen size is shared state that outlasts a test, so the defaults are put back.
        Screen::setSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
    }

    // A camera at (1, 2, 3) turned to look along +x.
    static Camera& turnedCamera() {
        GameObject& object = GameObject::create("Camera");
        object.transform().setPosition({1, 2, 3});
        object.transform().setEulerAngles({0, 90, 0});
        return object.addComponent<Camera>();
    }
};

TEST_F(CameraView, PointsAheadAndAtTheEdgesOfTheViewMapToTheViewport) {
    Camera& camera = turnedCamera();
    // No field of view is set, so this relies on a default of 60 degrees from top to bottom. At
    // depth 10 half the view is 10 * tan 30 = 5.77 high and, at 540/960, 3.25 wide.
    const float halfHeight = 10 * std::tan(30.0f * 3.14159265f / 180);
    const float halfWidth = halfHeight * 540.0f / 960.0f;

    expectNear(camera.worldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10});
    expectNear(camera.worldToViewportPoint({11, 2 + halfHeight, 3}), {0.5f, 1, 10});
    // Looking along +x, the camera's right is -z.
    expectNear(camera.worldToViewportPoint({11, 2, 3 - halfWidth}), {1, 0.5f, 10});
    expectNear(camera.viewportToWorldPoint({0, 0, 10}), {11, 2 - halfHeight, 3 + halfWidth});
}

TEST_F(CameraView, ScreenPointsCountFromTheCornerOfTheViewport) {
    Camera& camera = turnedCamera();
    // A 4:5 picture letterboxed in the middle of a 540x960 screen.
    camera.rect = {0, 0.1484375f, 1, 0.703125f};
    // The rect is 0.703125 * 960 = 675 pixels high and starts at y = 142.5, so 480 maps to (480 -
    // 142.5) / 675 = 0.5. The z passes through unchanged, even when negative.
    expectNear(camera.screenToViewportPoint({270, 480, -10}), {0.5f, 0.5f, -10});
    expectNear(camera.screenToViewportPoint({540, 142.5f, 0}), {1, 0, 0});
    // The shape is that of the rect, 540 / 675, not of the whole screen.
    EXPECT_NEAR(camera.aspect(), 0.8f, TOLERANCE);
    const Vec3 world{9, 4, 0};
    expectNear(camera.screenToWorldPoint(camera.worldToScreenPoint(world)), world);

    // With a target texture, pixels count against its size instead of the screen's: 128 / 512 =
    // 0.25.
    camera.targetTexture = RenderTexture::create(512, 512);
    camera.rect = {};
    expectNear(camera.screenToViewportPoint({256, 128, 0}), {0.5f, 0.25f, 0});
}

TEST_F(CameraView, TheDrawingMatricesAgreeWithTheViewportConversion) {
    for (bool orthographic : {false, true}) {
        Camera& camera = turnedCamera();
        camera.orthographic = orthographic;
        const Vec3 world{7, 3.5f, 1};
        const Vec4 clip = camera.projectionMatrix() * camera.viewMatrix() * Vec4(world, 1);
        const Vec3 viewport = camera.worldToViewportPoint(world);
        // Dividing by w gives -1 to 1 across the view, and (v + 1) / 2 brings that to the
        // viewport's 0 to 1.
        EXPECT_NEAR((clip.x / clip.w + 1) / 2, viewport.x, TOLERANCE) << "orthographic " << orthographic;
        EXPECT_NEAR((clip.y / clip.w + 1) / 2, viewport.y, TOLERANCE) << "orthographic " << orthographic;
    }
}

TEST_F(CameraView, TheMainCameraIsTheFirstActiveOneTaggedMainCamera) {
    Camera& preview = GameObject::create("Preview").addComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);

    GameObject& first = GameObject::create("Main Camera");
    first.setTag(Camera::MAIN_CAMERA_TAG);
    Camera& main = first.addComponent<Camera>();
    GameObject& second = GameObject::create("Spare");
    second.setTag(Camera::MAIN_CAMERA_TAG);
    Camera& spare = second.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &main);

    first.setActive(false);
    EXPECT_EQ(Camera::main(), &spare);
    spare.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Both an inactive object and a disabled component take a camera out of the list.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&preview});
}

TEST(RenderTextureNames, ATextureIsFoundByItsNameWhileItLives) {
    auto texture = RenderTexture::create(512, 512, 16);
    // Copied, because the name is still needed once the texture is gone.
    const std::string name = texture->name();
    EXPECT_EQ(RenderTexture::find(name), texture);
    EXPECT_NE(RenderTexture::create(8, 8)->name(), name);
    // Drops the last owner, so the lookup by name must not keep a texture alive itself.
    texture.reset();
    EXPECT_EQ(RenderTexture::find(name), nullptr);
}

} // namespace
} // namespace engine::test
