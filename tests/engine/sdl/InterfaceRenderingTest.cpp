/*
 * Draws small interfaces into the test window and checks the pixels that come out: images,
 * sprites, text, outlines, clipping, and canvases that lie over a scene or within it. A test
 * builds a camera, a canvas and its elements, calls tick() so that the layout is up to date, and
 * then reads the window back with capture() or drawFrame(). Element positions are canvas units
 * from the middle of the parent, while checks are in window pixels counted from the bottom left,
 * so a unit position is halved and added to (270, 480). The last tests count the triangles drawn,
 * to see whether the scene is skipped when a panel hides it.
 */
#include "engine/render/TextMesh.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/sdl/WindowFixture.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace engine;
using namespace engine::testing;

namespace {

const Color GREEN{0, 1, 0, 1};
const Color RED{1, 0, 0, 1};

// An overlay canvas laid out for 1080 × 1920 on the 540 × 960 window: one unit is half a pixel.
class InterfaceRenderingTest : public WindowFixture {
protected:
    // The scaler gives the two units to a pixel on which the pixel positions in these tests rest.
    // Without it, or with another window size, the numbers in the checks would no longer fit.
    static Canvas& makeCanvas() {
        RectTransform& root = RectTransform::create("Canvas", nullptr);
        Canvas& canvas = root.gameObject().addComponent<Canvas>();
        root.gameObject().addComponent<CanvasScaler>();
        return canvas;
    }

    // A canvas drawn through `camera`, `planeDistance` units in front of it.
    static Canvas& makeCameraCanvas(const Camera& camera, float planeDistance) {
        Canvas& canvas = makeCanvas();
        canvas.renderMode = RenderMode::ScreenSpaceCamera;
        canvas.planeDistance = planeDistance;
        // The view is built anew at each call, so the canvas follows a camera that moves or
        // changes its field of view. The lambda holds a reference, so the camera must live as long
        // as the canvas can call it.
        canvas.worldCamera = [&camera] {
            CameraView view;
            view.position = camera.transform().position();
            view.rotation = camera.transform().rotation();
            view.fieldOfView = camera.fieldOfView;
            const Vec4 pixels = camera.pixelRect();
            view.pixelRect = {pixels.x, pixels.y, pixels.z, pixels.w};
            return std::optional<CameraView>(view);
        };
        return canvas;
    }

    // The centre is measured from the middle of the parent: {200, 0} directly under the canvas
    // lands at pixel 270 + 200 / 2 = 370 across and 480 up.
    static RectTransform& makeRect(Transform& parent, Vec2 center, Vec2 size) {
        RectTransform& rect = RectTransform::create("Element", &parent);
        rect.setSizeDelta(size);
        rect.setAnchoredPosition(center);
        return rect;
    }

    static Image& makeImage(Transform& parent, Vec2 center, Vec2 size, Color color, std::string sprite = "") {
        Image& image = makeRect(parent, center, size).gameObject().addComponent<Image>();
        image.color = color;
        image.sprite = std::move(sprite);
        return image;
    }

    // Counts the pixels that pass the test, with `from` included and `to` left out, so that
    // neighbouring areas share no pixel. The test is a plain function pointer, so a lambda passed
    // here can't capture anything.
    static int countWhere(const Picture& picture, Vec2 from, Vec2 to, bool (*test)(const Color&)) {
        int count = 0;
        for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y) {
            for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
                count += test(picture.at(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
};

} // namespace

TEST_F(InterfaceRenderingTest, ImagesCoverTheirRectangleInWindowPixels) {
    makeCamera();
    Canvas& canvas = makeCanvas();
    makeImage(canvas.transform(), {200, 0}, {200, 100}, RED);
    tick();

    // 200 × 100 units centred 200 units right of the middle: 100 × 50 pixels about (370, 480).
    const Picture picture = capture();
    EXPECT_TRUE(near(picture.at(370, 480), RED));
    // The image spans pixels 320..420 across and 455..505 up. This point is two pixels inside its
    // lower-left corner; the two black ones below lie three pixels beyond the left side and three
    // above the top.
    EXPECT_TRUE(near(picture.at(322, 457), RED));
    EXPECT_TRUE(near(picture.at(317, 480), Color::black()));
    EXPECT_TRUE(near(picture.at(370, 508), Color::black()));
}

TEST_F(InterfaceRenderingTest, RoundedSpritesCutTheirCornersAndCirclesAreRound) {
    makeCamera();
    Canvas& canvas = makeCanvas();
    makeImage(canvas.transform(), {-200, 0}, {300, 200}, RED, "button_rounded");
    makeImage(canvas.transform(), {200, 0}, {200, 200}, GREEN, "circle");
    tick();

    const Picture picture = capture();
    // The button spans pixels 95..245 across and 430..530 up; its corner radius is 24 pixels.
    EXPECT_TRUE(near(picture.at(170, 480), RED));
    // Two pixels inside the corner of the rectangle, but 22 pixels both across and up from the
    // centre of the corner's arc at (119, 454). That is about 31 pixels away, beyond the radius of
    // 24, so the background shows. The next two points touch the straight sides, which must still
    // be filled.
    EXPECT_TRUE(near(picture.at(97, 432), Color::black()));
    EXPECT_TRUE(near(picture.at(97, 480), RED));
    EXPECT_TRUE(near(picture.at(170, 432), RED));
    // The circle of 50 pixels' radius about (370, 480).
    EXPECT_TRUE(near(picture.at(370, 480), GREEN));
    EXPECT_TRUE(near(picture.at(370 + 45, 480), GREEN));
    // On the diagonal the distance is about 53.7 pixels, outside the circle of 50 but inside its
    // 100 × 100 square. A sprite drawn as a plain square would fail here.
    EXPECT_TRUE(near(picture.at(370 + 38, 480 + 38), Color::black()));
}

TEST_F(InterfaceRenderingTest, ASlicedImageKeepsItsCornersAtTheBordersSizeHoweverItIsStretched) {
    makeCamera();
    Canvas& canvas = makeCanvas();
    for (auto [center, size] :
         {std::pair{Vec2(120, 0), Vec2(700, 160)}, std::pair{Vec2(-420, 0), Vec2(100, 400)}}) {
        Image& image = makeImage(canvas.transform(), center, size, RED, "sliced_panel");
        image.type = ImageType::Sliced;
        // 48 units are 24 window pixels, whatever the size of the image. Stretching the whole
        // sprite instead would make the corners of these two shapes differ, one flattened and the
        // other drawn tall.
        image.border = Vec4(48);
        image.spriteBorder = Vec4(24.0f / 64.0f);
    }
    tick();

    const Picture picture = capture();
    // The wide one spans pixels 155..505 across and 440..520 up, the narrow one 35..85 and
    // 380..580: both with corners of 24 pixels' border (a quarter circle of 22).
    for (const auto& [left, bottom, right, top] :
         {std::array{155, 440, 505, 520}, std::array{35, 380, 85, 580}}) {
        EXPECT_TRUE(near(picture.at(left + 1, bottom + 1), Color::black())) << left;
        EXPECT_TRUE(near(picture.at(right - 2, top - 2), Color::black())) << left;
        // A corner cut straight between the ends of the arc would leave this point empty: its 7 +
        // 7 pixels fall short of the 22 such a cut takes off. The arc bulges past it, so it must
        // be red.
        EXPECT_TRUE(near(picture.at(left + 7, bottom + 7), RED)) << left << ": the corner is round, not cut";
        EXPECT_TRUE(near(picture.at(left + 1, (bottom + top) / 2), RED)) << left << ": the stretched edge";
        EXPECT_TRUE(near(picture.at((left + right) / 2, bottom + 1), RED)) << left;
        EXPECT_TRUE(near(picture.at((left + right) / 2, (bottom + top) / 2), RED)) << left << ": the middle";
    }
}

TEST_F(InterfaceRenderingTest, AVideoMarkIsATrianglePointingRight) {
    makeCamera();
    Canvas& canvas = makeCanvas();
    makeImage(canvas.transform(), {0, 0}, {200, 200}, Color::white(), "video");
    tick();

    // 100 × 100 pixels about the middle: the upright side on the left, the point on the right.
    const Picture picture = capture();
    // The mark fills pixels 220..320 across and 430..530 up. At x = 225 the triangle is still
    // nearly its full height, while at x = 315 it is about five pixels high, which is why (315,
    // 480) is white and (315, 520) is not.
    EXPECT_TRUE(near(picture.at(225, 520), Color::white())) << "the upper-left corner";
    EXPECT_TRUE(near(picture.at(315, 480), Color::white())) << "near the point";
    EXPECT_TRUE(near(picture.at(315, 520), Color::black())) << "above the point";
    EXPECT_TRUE(near(picture.at(225, 480 + 55), Color::black())) << "above the triangle";
}

TEST_F(InterfaceRenderingTest, CanvasGroupsFadeAndFilledImagesShowOnlyTheirAmount) {
    makeCamera();
    Canvas& canvas = makeCanvas();
    Image& faded = makeImage(canvas.transform(), {-200, 0}, {200, 200}, Color::white());
    // Half-covering white over the black background gives the middle grey of 0.5 checked below,
    // with a wider tolerance for rounding in the blend.
    faded.gameObject().addComponent<CanvasGroup>().alpha = 0.5f;
    Image& bar = makeImage(canvas.transform(), {200, 0}, {200, 200}, GREEN);
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    // The bar spans pixels 320..420 across, so half of it ends at 370. The points checked, 340 and
    // 400, stand thirty pixels to either side of that edge.
    bar.fillAmount = 0.5f;
    tick();

    const Picture picture = capture();
    EXPECT_TRUE(near(picture.at(170, 480), {0.5f, 0.5f, 0.5f, 1}, 0.03f));
    EXPECT_TRUE(near(picture.at(340, 480), GREEN)) << "the left half of the bar is filled";
    EXPECT_TRUE(near(picture.at(400, 480), Color::black())) << "the right half is not";
}

TEST_F(InterfaceRenderingTest, TextIsDrawnInsideItsRectangleWithItsRichTextColours) {
    makeCamera();
    Canvas& canvas = makeCanvas();
    Text& text = makeRect(canvas.transform(), {0, 0}, {800, 200}).gameObject().addComponent<Text>();
    text.text = "<color=#FF0000>RED</color> WORDS";
    text.fontSize = 80;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = Color::white();
    tick();

    const Picture picture = capture();
    // Counting pixels by colour leaves the exact place of the glyphs open. Red demands little
    // green, so that the white letters, which are just as strong in red, don't count as reddish.
    auto reddish = [](const Color& c) { return c.r > 0.5f && c.g < 0.2f; };
    auto whitish = [](const Color& c) { return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f; };
    auto anything = [](const Color& c) { return c.r + c.g + c.b > 0.1f; };
    // The rectangle covers pixels 70..470 across and 430..530 up.
    EXPECT_GT(countWhere(picture, {70, 430}, {270, 530}, reddish), 100);
    EXPECT_GT(countWhere(picture, {270, 430}, {470, 530}, whitish), 100);
    // Both empty areas keep ten pixels away from the rectangle, which ends at 430 and 530. The
    // text's 80 units are 40 pixels high, well within it.
    EXPECT_EQ(countWhere(picture, {0, 0}, {540, 420}, anything), 0) << "nothing below the rectangle";
    EXPECT_EQ(countWhere(picture, {0, 540}, {540, 960}, anything), 0) << "nothing above it";
}

TEST_F(InterfaceRenderingTest, OutlinedTextsDrawADarkRimRoundTheirGlyphsAndPlainTextsDoNot) {
    makeCamera();
    Canvas& canvas = makeCanvas();
    Image& backdrop = makeImage(canvas.transform(), {0, 0}, {0, 0}, Color::white());
    // The white backdrop swallows the white glyphs, so that what is dark in the picture can only
    // come from a rim. That lets the plain texts be checked for exactly zero dark pixels.
    static_cast<RectTransform&>(backdrop.transform()).stretchToParent();
    const Color rim{0.1f, 0.1f, 0.2f, 1};
    auto addText = [&](Vec2 center, bool outlined) {
        Text& text = makeRect(canvas.transform(), center, {500, 240}).gameObject().addComponent<Text>();
        text.text = "AB";
        text.fontSize = 140;
        text.alignment = TextAnchor::MiddleCenter;
        text.color = Color::white();
        if (outlined) {
            text.outlineColor = rim;
            text.outlineWidth = 8;
        }
    };
    auto addTextMesh = [&](Vec2 center, bool outlined) {
        TextMesh& text = makeRect(canvas.transform(), center, {0, 0}).gameObject().addComponent<TextMesh>();
        text.text = "AB";
        text.fontSize = 64;
        text.characterSize = 20; // 128 canvas units to the em
        text.color = Color::white();
        if (outlined) {
            text.outlineColor = rim;
            text.outlineWidth = 6;
        }
    };
    // The centres map to pixels 135 and 405 across and 680 up. A box of 500 × 240 units is 250 ×
    // 120 pixels, so it stays ten pixels clear of its quarter's sides and no rim is counted for
    // its neighbour.
    addText({-270, 400}, true);
    addText({270, 400}, false);
    addTextMesh({-270, -400}, true);
    addTextMesh({270, -400}, false);
    tick();

    const Picture picture = capture();
    // The rim's channels add up to 0.4 and white's to 3, so pixels where the rim is mostly blended
    // into white at its soft edge are not counted.
    auto dark = [](const Color& c) { return c.r + c.g + c.b < 0.9f; };
    // The texts stand in the four quarters of the window, which is white everywhere else.
    EXPECT_GT(countWhere(picture, {0, 480}, {270, 960}, dark), 300) << "outlined text";
    EXPECT_EQ(countWhere(picture, {270, 480}, {540, 960}, dark), 0) << "plain text";
    EXPECT_GT(countWhere(picture, {0, 0}, {270, 480}, dark), 300) << "outlined 3D text";
    EXPECT_EQ(countWhere(picture, {270, 0}, {540, 480}, dark), 0) << "plain 3D text";
}

// Rim widths in canvas units, two to the pixel.
class RimWidthTest : public InterfaceRenderingTest, public ::testing::WithParamInterface<float> {};

// "Iq." has a tall stroke, a descender and a dot, whose rims must not pick up the glyphs beside them
// in the atlas.
TEST_P(RimWidthTest, ARimReachesItsWidthBeyondTheGlyphsOnEverySideAndNoFurther) {
    struct Box {
        // The box starts inside out, so the first point added sets all four sides. If nothing is
        // added, right stays at -1, which the assertion on the glyphs relies on to tell an empty
        // box.
        int left = 540, bottom = 960, right = -1, top = -1;
        void add(int x, int y) {
            left = std::min(left, x);
            bottom = std::min(bottom, y);
            right = std::max(right, x);
            top = std::max(top, y);
        }
    };
    const float width = GetParam();
    makeCamera();
    Canvas& canvas = makeCanvas();
    Image& backdrop = makeImage(canvas.transform(), {0, 0}, {0, 0}, Color::white());
    static_cast<RectTransform&>(backdrop.transform()).stretchToParent();
    Text& text = makeRect(canvas.transform(), {0, 0}, {800, 300}).gameObject().addComponent<Text>();
    text.text = "Iq.";
    text.fontSize = 160;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = GREEN;
    // Glyph, rim and backdrop have to be told apart by channel: the glyph is strong in green, the
    // rim weak in both red and green, and the white backdrop strong in red. Soft edge pixels that
    // fit neither test are left out of both boxes.
    text.outlineColor = Color{0, 0, 0.3f, 1};
    text.outlineWidth = width;
    tick();

    const Picture picture = capture();
    Box glyphs;
    Box rims;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Color c = picture.at(x, y);
            if (c.g > 0.8f && c.r < 0.2f && c.b < 0.2f) {
                glyphs.add(x, y);
            }
            if (c.r < 0.2f && c.g < 0.2f) {
                rims.add(x, y);
            }
        }
    }
    ASSERT_GE(glyphs.right, 0) << "the glyphs show";
    // Half the width in units is the reach in pixels: 4 gives 2 and 12 gives 6. With the slack for
    // soft edges, the measured rim may be 1 to 4 pixels or 5 to 8.
    const int reach = static_cast<int>(width / 2);
    for (const auto& [side, beyond] :
         std::array<std::pair<const char*, int>, 4>{{{"left", glyphs.left - rims.left},
                                                     {"bottom", glyphs.bottom - rims.bottom},
                                                     {"right", rims.right - glyphs.right},
                                                     {"top", rims.top - glyphs.top}}}) {
        EXPECT_GE(beyond, reach - 1) << side;
        EXPECT_LE(beyond, reach + 2) << side;
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, RimWidthTest, ::testing::Values(4.0f, 12.0f));

TEST_F(InterfaceRenderingTest, ACanvasDrawnThroughTheCameraIsHiddenByNearerObjects) {
    Camera& camera = makeCamera();
    makeMesh(PrimitiveMesh::Cube, {0, 0, 0}, Material::create("Red", ShaderKind::Unlit, RED));
    // The canvas plane lies ten units from the camera, behind the cube at five. The backdrop
    // covers the whole view, so red in the middle shows that depth, not drawing order, decides.
    Canvas& canvas = makeCameraCanvas(camera, 10);
    Image& backdrop = makeRect(canvas.transform(), {0, 0}, {0, 0}).gameObject().addComponent<Image>();
    static_cast<RectTransform&>(backdrop.transform()).stretchToParent();
    backdrop.color = GREEN;
    tick();

    const Picture picture = capture();
    EXPECT_TRUE(near(picture.at(middle()), RED)) << "the cube five units away stands in front";
    EXPECT_TRUE(near(picture.at(10, 10), GREEN)) << "the canvas fills the rest of the view";
}

TEST_F(InterfaceRenderingTest, AClippedTextShowsOnlyInsideItsRectangleAndItsCaretIsABarInItsColour) {
    makeCamera();
    Canvas& canvas = makeCanvas();
    // 400 × 100 units in the middle: 200 × 50 pixels about (270, 480).
    Text& text = makeRect(canvas.transform(), {0, 0}, {400, 100}).gameObject().addComponent<Text>();
    text.color = Color::white();
    text.fontSize = 60;
    text.alignment = TextAnchor::MiddleLeft;
    text.horizontalOverflow = HorizontalWrapMode::Overflow;
    text.text = "MMMMMMMMMMMMMMMMMMMMMMMM";
    text.clipHorizontally = true;
    // 24 letters of 60 units are far wider than the 400 of the rectangle. The scroll shifts the
    // line by 100 units, 50 pixels, so that text could spill over the left side as well as the
    // right.
    text.horizontalScroll = 100;
    tick();
    const auto whitish = [](const Color& c) { return c.r > 0.6f && c.g > 0.6f && c.b > 0.6f; };
    Picture picture = capture();
    EXPECT_GT(countWhere(picture, {170, 455}, {370, 505}, whitish), 500);
    // The rectangle ends at pixels 170 and 370; two pixels on either side are left unchecked for
    // soft edges.
    EXPECT_EQ(countWhere(picture, {0, 0}, {168, 960}, whitish), 0) << "nothing left of the rectangle";
    EXPECT_EQ(countWhere(picture, {372, 0}, {540, 960}, whitish), 0) << "nothing right of the rectangle";

    text.text = "";
    text.horizontalScroll = 0;
    // With the scroll back at zero and the text centred, the caret belongs at x = 270. The check
    // below allows the nine columns from 266 to 274.
    text.alignment = TextAnchor::MiddleCenter;
    text.caret = 0;
    tick();
    picture = capture();
    EXPECT_GT(countWhere(picture, {266, 460}, {275, 500}, whitish), 20) << "the caret stands in the middle";
    EXPECT_EQ(countWhere(picture, {0, 0}, {260, 960}, whitish), 0);
}

namespace {

// What one frame drew: the scene's triangles and the colour in the middle of the window.
struct Frame {
    long triangles = 0;
    Color middle;
};

// Renders with a renderer of its own, so that the triangle count belongs to this one frame. It
// draws with the current GL context, and tests call tick() first to bring the canvases up to date.
// The pixel offset is row times width plus column, times four bytes: on 540 × 960 that is (480 ×
// 540 + 270) × 4 = 1037880.
Frame drawFrame() {
    GlRenderer renderer;
    const int width = Screen::width();
    const int height = Screen::height();
    renderer.render(width, height);
    const std::vector<std::uint8_t> rgba = GlRenderer::readPixels(width, height);
    const std::size_t at = (static_cast<std::size_t>(height / 2) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(width / 2)) *
                           4;
    return {renderer.lastTriangles(), {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, 1}};
}

// A panel on an overlay over a scene with a cube in the middle of the view.
struct PanelCase {
    // Becomes part of the test's name, so it must be unique among the cases and made of letters
    // and digits.
    const char* name;
    const char* what;
    // Where the panel's middle sits, in canvas units from the window's (two units a pixel).
    Vec2 center;
    float groupAlpha;
    const char* sprite;
    bool sceneDrawn;
};

// Runs the covering test below for the panel cases, with the canvas helpers of the interface
// tests.
class CoveringPanelTest : public InterfaceRenderingTest, public ::testing::WithParamInterface<PanelCase> {};

} // namespace

TEST_P(CoveringPanelTest, TheSceneIsDrawnUnlessAnOpaquePanelHidesAllOfIt) {
    const PanelCase& c = GetParam();
    makeCamera();
    makeMesh(PrimitiveMesh::Cube, {0, 0, 0}, Material::create("Red", ShaderKind::Unlit, RED));
    Canvas& canvas = makeCanvas();
    // Under the panel, on the same canvas: hidden with the scene.
    makeImage(canvas.transform(), {0, 0}, {200, 200}, RED);
    // 1080 × 1920 units cover the 540 × 960 window exactly, with nothing to spare. A centre of {2,
    // 0} therefore moves the panel one pixel to the right and bares the leftmost column. It is
    // made after the red image on the same canvas, so it lies on top of it.
    Image& panel = makeImage(canvas.transform(), c.center, {1080, 1920}, GREEN, c.sprite);
    panel.gameObject().addComponent<CanvasGroup>().alpha = c.groupAlpha;
    tick();

    const Frame frame = drawFrame();
    if (c.sceneDrawn) {
        EXPECT_GT(frame.triangles, 0) << c.what;
    } else {
        EXPECT_EQ(frame.triangles, 0) << c.what;
        // No triangles would also be the result of a frame that drew nothing, so the colour shows
        // that the panel itself was drawn, over the red image as well.
        EXPECT_TRUE(near(frame.middle, GREEN)) << c.what;
    }
}

// The first case hides the scene; the others each change one property of it, the place, the alpha
// or the sprite, and must bring the scene back.
INSTANTIATE_TEST_SUITE_P(
    Panels, CoveringPanelTest,
    ::testing::Values(
        PanelCase{"Covering", "an opaque panel over the whole window", {0, 0}, 1, "", false},
        PanelCase{"OneColumnShort", "a column of pixels left uncovered", {2, 0}, 1, "", true},
        PanelCase{"Faded", "the panel faded by its canvas group", {0, 0}, 0.99f, "", true},
        PanelCase{
            "Rounded", "rounded corners that let the corners through", {0, 0}, 1, "button_rounded", true}),
    [](const ::testing::TestParamInfo<PanelCase>& param) { return std::string(param.param.name); });

TEST_F(InterfaceRenderingTest, ACameraCanvasPanelHidesTheSceneOnlyWhenNothingStandsInFrontOfIt) {
    Camera& camera = makeCamera();
    MeshRenderer& cube =
        makeMesh(PrimitiveMesh::Cube, {0, 0, 10}, Material::create("Red", ShaderKind::Unlit, RED));
    // The plane at distance 10 stands between the two places the cube takes, 15 and 5 units away.
    // An opaque panel over the whole view is thus not reason enough to skip the scene: something
    // in front of it must still be drawn.
    Canvas& canvas = makeCameraCanvas(camera, 10);
    Image& panel = makeRect(canvas.transform(), {0, 0}, {0, 0}).gameObject().addComponent<Image>();
    static_cast<RectTransform&>(panel.transform()).stretchToParent();
    panel.color = GREEN;
    tick();

    const Frame behind = drawFrame();
    EXPECT_EQ(behind.triangles, 0) << "the cube fifteen units away is behind the panel";
    EXPECT_TRUE(near(behind.middle, GREEN));

    cube.transform().setPosition({0, 0, 0});
    tick();
    const Frame inFront = drawFrame();
    EXPECT_GT(inFront.triangles, 0);
    EXPECT_TRUE(near(inFront.middle, RED)) << "the cube five units away stands in front of the panel";
}
