#include "engine/core/Screen.h"
#include "tests/engine/sdl/WindowFixture.h"

#include <SDL.h>

using namespace engine;
using namespace engine::testing;

namespace {

const Color RED{1, 0, 0, 1};
const Color BACKGROUND{0.2f, 0.4f, 0.6f, 1};

// Frames shown from the presenter thread, on the software renderer the suite runs on: a cube low
// on the left of the view, so that a picture turned, flipped or shifted on its way shows.
class FramePresenterTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        makeCamera({0, 0, -5}, BACKGROUND);
        makeMesh(PrimitiveMesh::Cube, {-1.2f, -2.0f, 0}, Material::create("Red", ShaderKind::Unlit, RED));
        platform->present();
        if (!platform->presentsOnThread()) {
            GTEST_SKIP() << "this renderer shows frames where they are drawn";
        }
    }
    void TearDown() override {
        platform->console().setOpen(false);
        resize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        WindowFixture::TearDown();
    }

    static void resize(int width, int height) {
        SDL_SetWindowSize(platform->nativeWindow(), width, height);
        platform->pumpEvents();
    }

    // What the window shows after one more frame is presented.
    static Picture shownAfterPresenting() {
        platform->present();
        Picture shown;
        shown.rgba = platform->readShownFrame(shown.width, shown.height);
        return shown;
    }
};

} // namespace

TEST_F(FramePresenterTest, APresentedFrameReachesTheWindowPixelForPixel) {
    const Picture shown = shownAfterPresenting();
    const Picture drawn = capture();
    ASSERT_EQ(shown.width, Screen::width());
    ASSERT_EQ(shown.height, Screen::height());
    EXPECT_TRUE(shown.rgba == drawn.rgba) << "the window shows the frame as it was drawn";
    EXPECT_TRUE(near(shown.at(Screen::width() / 4, Screen::height() / 4), RED))
        << "the cube, low on the left";
    EXPECT_TRUE(near(shown.at(Screen::width() * 3 / 4, Screen::height() * 3 / 4), BACKGROUND));
}

TEST_F(FramePresenterTest, TheConsoleOverlayIsPartOfTheFrameShown) {
    const Color top = shownAfterPresenting().at(Screen::width() / 2, Screen::height() - 10);
    ASSERT_TRUE(near(top, BACKGROUND));
    platform->console().setOpen(true);
    const Color underConsole = shownAfterPresenting().at(Screen::width() / 2, Screen::height() - 10);
    EXPECT_FALSE(near(underConsole, BACKGROUND, 0.1f)) << "the console's panel covers the top of the frame";
}

// Each size is presented for more frames than there are pictures, so that every picture is made
// anew while others may still be on their way to the window. The sizes stay within the window's
// first size: the surface of SDL's off-screen driver keeps the size it was made with.
TEST_F(FramePresenterTest, FramesFollowTheWindowThroughResizes) {
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{400, 700}, Size{360, 640}, Size{540, 300}, Size{539, 959}}) {
        resize(size.width, size.height);
        for (int frame = 0; frame < 3; ++frame) {
            platform->present();
        }
        const Picture shown = shownAfterPresenting();
        ASSERT_EQ(shown.width, size.width);
        ASSERT_EQ(shown.height, size.height);
        EXPECT_TRUE(shown.rgba == capture().rgba) << size.width << "x" << size.height;
    }
}

namespace {

// The same window with the presenter thread turned off, as a graphics card runs it: frames are
// swapped where they are drawn.
class DirectSwapTest : public WindowFixture {
protected:
    static void SetUpTestSuite() {
        setenv("LANES_PRESENT_THREAD", "0", 1);
        WindowFixture::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        WindowFixture::TearDownTestSuite();
        unsetenv("LANES_PRESENT_THREAD");
    }
};

} // namespace

TEST_F(DirectSwapTest, FramesAreSwappedWhereTheyAreDrawnAndScreenshotsStillWork) {
    makeCamera({0, 0, -5}, BACKGROUND);
    makeMesh(PrimitiveMesh::Cube, {-1.2f, -2.0f, 0}, Material::create("Red", ShaderKind::Unlit, RED));
    platform->present();
    EXPECT_FALSE(platform->presentsOnThread());
    int width = -1;
    int height = -1;
    EXPECT_TRUE(platform->readShownFrame(width, height).empty());
    EXPECT_EQ(width, 0);
    const Picture drawn = capture();
    EXPECT_TRUE(near(drawn.at(Screen::width() / 4, Screen::height() / 4), RED));
    EXPECT_TRUE(near(drawn.at(Screen::width() * 3 / 4, Screen::height() * 3 / 4), BACKGROUND));
}
