#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/sdl/SdlPlatform.h"
#include "tests/engine/core/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stb_image.h>
#include <string>
#include <vector>

namespace engine::testing {

// What the window showed: pixels addressed like the engine's screen points, from the bottom-left.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Color at(int x, int y) const {
        const std::size_t i = static_cast<std::size_t>(((height - 1 - y) * width + x) * 4);
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1};
    }
    Color at(Vec2 point) const { return at(static_cast<int>(point.x), static_cast<int>(point.y)); }
};

// One real window for the whole suite, drawn by SDL's off-screen video driver so that no display is
// needed, and a clean engine for each test with helpers to build small scenes and look at them.
class WindowFixture : public EngineFixture {
protected:
    static void SetUpTestSuite() {
        // Off-screen drawing and no sound card: the suite runs the same on a desk and in CI.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string whyNot;
        platform = SdlPlatform::open(WindowSettings{}, whyNot).release();
        openFailure = whyNot;
    }
    static void TearDownTestSuite() {
        delete platform;
        platform = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(platform, nullptr) << "the window did not open: " << openFailure;
        Input::reset();
        RenderSettings::reset();
        Screen::setSize(platform->width(), platform->height());
    }
    void TearDown() override {
        RenderSettings::reset();
        Input::reset();
        EngineFixture::TearDown();
    }

    // A main camera at `position` looking along +z, clearing to `background`.
    static Camera& makeCamera(Vec3 position = {0, 0, -5}, Color background = Color::black()) {
        GameObject& object = GameObject::create("Main Camera");
        object.setTag(Camera::MAIN_CAMERA_TAG);
        object.transform().setPosition(position);
        Camera& camera = object.addComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = background;
        return camera;
    }

    static MeshRenderer& makeMesh(PrimitiveMesh mesh, Vec3 position, std::shared_ptr<Material> material) {
        GameObject& object = GameObject::create("Shape");
        object.transform().setPosition(position);
        MeshRenderer& renderer = object.addComponent<MeshRenderer>();
        renderer.mesh = mesh;
        renderer.setSharedMaterial(std::move(material));
        return renderer;
    }

    // Draws the scenes as they stand and reads the picture back through a PNG.
    static Picture capture() {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("letterlanes-window-" + std::to_string(getpid()) + ".png");
        const std::string failure = platform->saveScreenshot(path);
        EXPECT_EQ(failure, "");
        Picture picture;
        int channels = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
        if (pixels != nullptr) {
            picture.rgba.assign(pixels,
                                pixels + static_cast<std::size_t>(picture.width * picture.height * 4));
            stbi_image_free(pixels);
        }
        // LANES_KEEP_PICTURES=DIR keeps each test's picture there, to look at what the window drew.
        if (const char* keep = std::getenv("LANES_KEEP_PICTURES")) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(path,
                                       std::filesystem::path(keep) / (std::string(test->name()) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::filesystem::remove(path);
        return picture;
    }

    static Vec2 middle() {
        return {static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2)};
    }

    static inline SdlPlatform* platform = nullptr;
    static inline std::string openFailure;
};

// Colour components within `tolerance` of each other.
inline ::testing::AssertionResult near(const Color& actual, const Color& expected, float tolerance = 0.04f) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << actual.toHex() << ", expected " << expected.toHex();
}

} // namespace engine::testing
