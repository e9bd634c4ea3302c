/*
 * Checks where canvases end up, how large they are and whether touches reach them, for overlay,
 * camera and world canvases. Most tests build a small tree, run frames so that the layout follows,
 * and then read rectangles, positions or hits. The numbers rest on a screen of 540 x 960 pixels
 * and a reference of 1080 x 1920 units, hence a scale of 0.5 and a centre at (270, 480). The
 * parameterised part changes one thing on a settled canvas and expects the next frames to pick it
 * up.
 */
#include "engine/math/Rotation.h"
#include "engine/text/Font.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class CanvasTest : public engine::testing::UiFixture {};

} // namespace

TEST_F(CanvasTest, ACameraCanvasFillsTheViewportInFrontOfTheCameraAndTakesTouchesThere) {
    EventSystem& events = makeEventSystem();
    Canvas& canvas = makeCanvas("Canvas");
    CameraView view;
    view.position = {0, 10, -5};
    // A quarter turn about y makes the camera look along +x. At plane distance 2 the canvas centre
    // must therefore lie at (0 + 2, 10, -5).
    view.rotation = Rotation::fromEuler({0, 90, 0});
    view.fieldOfView = 60;
    view.pixelRect = {0, 100, 540, 675}; // a 4:5 band across the portrait screen
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.planeDistance = 2;
    // The function holds its own copy of the view, so later changes to the local variable would
    // not reach the canvas.
    canvas.worldCamera = [view] { return std::optional<CameraView>(view); };
    Button& button = makeButton("Play", canvas.transform(), {0, 0}, {200, 200});
    int clicks = 0;
    button.onClick.addListener([&clicks] { ++clicks; });
    tick();

    ASSERT_TRUE(canvas.isDrawnThroughCamera());
    // The 540-pixel-wide band scales from the 1080 reference width, half a pixel per unit.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_NEAR(glm::distance(canvas.transform().position(), Vec3(2, 10, -5)), 0, 1e-4);
    // Height of what the camera sees at distance 2 with a vertical angle of 60 degrees: 2 * 2 *
    // tan(30°), about 2.309. The canvas height times its world scale must fill exactly that.
    float frustumHeight = 2 * 2 * std::tan(30 * 3.14159265f / 180);
    EXPECT_NEAR(canvas.rectTransform().rect().height * canvas.transform().lossyScale().y, frustumHeight,
                1e-4);

    // The band covers y from 100 to 775, so its centre is 437.5 and not the 480 of the whole
    // screen. The point (270, 50) further down lies below the band and must hit nothing.
    Vec2 bandCenter{270, 100 + 675.0f / 2};
    EXPECT_NEAR(glm::distance(UiAutomation::screenCenter(button.rectTransform()), bandCenter), 0, 1e-3);
    tapAt(bandCenter);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::raycastAll({270, 50}).empty()) << "outside the camera's viewport";

    // Without its camera the canvas is an overlay again.
    canvas.worldCamera = nullptr;
    // The render mode is still ScreenSpaceCamera here; the missing camera alone brings the canvas
    // back to the centre of the screen.
    tick();
    EXPECT_FALSE(canvas.isDrawnThroughCamera());
    EXPECT_EQ(canvas.transform().position(), Vec3(270, 480, 0));
    (void)events;
}

TEST_F(CanvasTest, TextQuadsTimesTheScaleFactorPlusThePositionLandOnTheScreen) {
    Canvas& canvas = makeCanvas("Canvas");
    RectTransform& rect = makeRect("Word", canvas.transform(), {100, 200}, {600, 200});
    Text& word = rect.gameObject().addComponent<Text>();
    word.text = "PEAR";
    word.fontSize = 80;
    word.alignment = TextAnchor::MiddleCenter;

    const std::vector<CharacterQuad>& quads = word.characterQuads();
    ASSERT_EQ(quads.size(), 4u);
    // Quads are in the rectangle's own units around its position. Scaling by the canvas factor and
    // adding the position is enough because nothing here is rotated; the check against
    // transformPoint shows that both ways give the same point.
    Vec2 first =
        (quads[0].bottomLeft + quads[0].topRight) / 2.0f * canvas.scaleFactor() + Vec2(rect.position());
    Vec2 local = (quads[0].bottomLeft + quads[0].topRight) / 2.0f;
    EXPECT_NEAR(glm::distance(first, Vec2(rect.transformPoint({local.x, local.y, 0}))), 0, 1e-3);
    // The text is centred, so its first letter lies to the left of the rectangle's centre.
    EXPECT_LT(first.x, screenPointOf({100, 200}).x);

    EXPECT_EQ(&word.characterQuads(), &quads) << "an unchanged text keeps its layout";
    word.text = "<color=#00000000>P</color>EAR";
    // The count includes the tags: 17 for the opening one, 1 for the "P", 8 for the closing one
    // and 3 for "EAR".
    EXPECT_EQ(word.characterQuads().size(), 29u);
    EXPECT_NEAR(word.characterQuads()[17].bottomLeft.x, quads[0].bottomLeft.x, 1e-3);
    EXPECT_GT(word.preferredWidth(), 0);
    EXPECT_FLOAT_EQ(word.preferredHeight(), Font::defaultFont()->metrics(80).lineHeight());
}

TEST_F(CanvasTest, AWorldCanvasKeepsItsOwnPlaceAndSizeAndTakesNoTouches) {
    Canvas& overlay = makeCanvas("Overlay");
    // Larger than the 1080 x 1920 canvas, so it is hit wherever the screen is touched.
    makeImage("Below", overlay.transform(), {0, 0}, {2000, 3000});
    RectTransform& panel = RectTransform::create("Panel", nullptr);
    Canvas& world = panel.gameObject().addComponent<Canvas>();
    world.renderMode = RenderMode::WorldSpace;
    panel.setPosition({3, 1.5f, 20});
    panel.setRotation(Rotation::identity());
    // At this scale the 700 x 450 panel measures 1.4 by 0.9 in the world. The layout must leave
    // these values alone, unlike those of a screen canvas, which it overwrites.
    panel.setLocalScale(Vec3(0.002f));
    panel.setSizeDelta({700, 450});
    Image& covering = makeImage("Covering", panel, {0, 0}, {700, 450});

    EngineLoop::tick(1.0f / 60);

    EXPECT_EQ(panel.position(), Vec3(3, 1.5f, 20));
    EXPECT_EQ(panel.localScale(), Vec3(0.002f));
    EXPECT_EQ(panel.sizeDelta(), Vec2(700, 450));
    EXPECT_TRUE(world.isWorldSpace());
    for (const RaycastResult& hit : EventSystem::raycastAll({270, 480})) {
        EXPECT_NE(hit.gameObject.get(), &covering.gameObject());
    }
    // Makes sure that the loop above had hits to look at; with an empty list it would pass without
    // checking anything.
    EXPECT_FALSE(EventSystem::raycastAll({270, 480}).empty());
}

namespace {

// A root canvas laid out once, then one change made by each case; the layout of the frames after it
// must follow it although the frames before found nothing to do (a removal takes effect at the
// end of its frame, so two frames are run).
struct LayoutChange {
    // Used unchanged as the test's name, so it may hold no spaces or punctuation.
    const char* name;
    std::function<void(Canvas& canvas)> change;
    Vec2 expectedSize;     // of the canvas's rectangle, in canvas units
    Vec3 expectedPosition; // of the canvas in the world
};

// WithParamInterface is used instead of TestWithParam because the fixture already brings the
// GoogleTest base class, and a second copy of it would be ambiguous.
class CanvasRelayout : public engine::testing::UiFixture,
                       public ::testing::WithParamInterface<LayoutChange> {};

TEST_P(CanvasRelayout, TheFramesAfterAChangeLayTheCanvasOutAgain) {
    Canvas& canvas = makeCanvas("Canvas");
    // Lets the layout settle first, so that the change below meets a canvas with nothing left to
    // do.
    tick(3);
    ASSERT_EQ(canvas.rectTransform().sizeDelta(), Vec2(1080, 1920));

    GetParam().change(canvas);
    tick(2);

    EXPECT_EQ(canvas.rectTransform().sizeDelta(), GetParam().expectedSize);
    EXPECT_EQ(canvas.transform().position(), GetParam().expectedPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasRelayout,
    ::testing::Values(
        LayoutChange{
            "TheScreenIsResized", [](Canvas&) { Screen::setSize(1080, 1920); }, {1080, 1920}, {540, 960, 0}},
        LayoutChange{"TheScalerIsSetToAnotherReference",
                     [](Canvas& canvas) {
                         // The reference now equals the screen, so the scale becomes 1 and the
                         // canvas measures 540 x 960 units. Its centre on the screen stays where
                         // it was.
                         canvas.getComponent<CanvasScaler>()->referenceResolution = {540, 960};
                     },
                     {540, 960},
                     {270, 480, 0}},
        LayoutChange{"TheScalerIsRemoved",
                     [](Canvas& canvas) { Destroy(canvas.getComponent<CanvasScaler>()); },
                     {540, 960},
                     {270, 480, 0}},
        LayoutChange{"ASwitchedOffScalerIsRemoved",
                     [](Canvas& canvas) {
                         auto* scaler = canvas.getComponent<CanvasScaler>();
                         scaler->setEnabled(false); // still scales: a scaler beside a canvas counts
                         // This frame lies between switching off and removing, so the removal is
                         // met by a canvas that has already been laid out with the disabled
                         // scaler.
                         EngineLoop::tick(1.0f / 60);
                         Destroy(scaler);
                     },
                     {540, 960},
                     {270, 480, 0}},
        LayoutChange{"ARectangleValueOfTheRootIsChanged",
                     [](Canvas& canvas) {
                         // The size of a root canvas comes from the screen and the scaler; a value
                         // written by hand lasts only until the next layout.
                         canvas.rectTransform().setSizeDelta({10, 10});
                     },
                     {1080, 1920},
                     {270, 480, 0}},
        LayoutChange{"TheRootIsMoved",
                     [](Canvas& canvas) {
                         canvas.transform().setPosition({-50, 3, 7});
                     },
                     {1080, 1920},
                     {270, 480, 0}},
        LayoutChange{"TheRootGoesUnderAMovedParent",
                     [](Canvas& canvas) {
                         GameObject& holder = GameObject::create("Holder");
                         holder.transform().setPosition({100, 100, 100});
                         // The holder has no canvas, so this one remains a root. Its world
                         // position must come back to the screen's centre in spite of the holder's
                         // offset of 100.
                         canvas.transform().setParent(&holder.transform(), false);
                     },
                     {1080, 1920},
                     {270, 480, 0}},
        LayoutChange{"ACameraIsGivenToIt",
                     [](Canvas& canvas) {
                         CameraView view;
                         view.position = {0, 0, -10};
                         view.pixelRect = {0, 0, 540, 960};
                         canvas.renderMode = RenderMode::ScreenSpaceCamera;
                         // The camera stands at z = -10 and looks along +z, so a distance of 10
                         // puts the canvas at the origin.
                         canvas.planeDistance = 10;
                         canvas.worldCamera = [view] { return std::optional<CameraView>(view); };
                     },
                     {1080, 1920},
                     {0, 0, 0}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CanvasTest, ACanvasUnderAnotherEnabledCanvasIsNoRootUntilThatOneIsSwitchedOff) {
    Canvas& outer = makeCanvas("Outer");
    RectTransform& panel = makeRect("Panel", outer.transform(), {0, 0}, {200, 100});
    Canvas& inner = panel.gameObject().addComponent<Canvas>();
    tick();
    EXPECT_FALSE(inner.isRootCanvas());
    EXPECT_EQ(panel.sizeDelta(), Vec2(200, 100)) << "laid out by its parent, not the screen";

    outer.setEnabled(false);
    tick();
    EXPECT_TRUE(inner.isRootCanvas());
    // Now a root, the panel takes the whole screen. It has no scaler, so one unit is one pixel and
    // the size is 540 x 960 rather than 1080 x 1920.
    EXPECT_EQ(panel.sizeDelta(), Vec2(540, 960));

    outer.setEnabled(true);
    // No frame runs between the switch and this check: the answer must follow the state of the
    // parents at once, as it must after the panel is detached below.
    EXPECT_FALSE(inner.isRootCanvas());
    panel.transform().setParent(nullptr);
    EXPECT_TRUE(inner.isRootCanvas());
}

} // namespace

TEST(CanvasScalerExpand, TheWholeReferenceAreaFitsEveryScreenShape) {
    engine::CanvasScaler scaler;
    scaler.referenceResolution = {1080, 1920};
    scaler.screenMatchMode = engine::ScreenMatchMode::Expand;
    const std::pair<engine::Vec2, float> screens[] = {
        {{540, 960}, 0.5f},     // the reference's own shape
        {{360, 800}, 1.0f / 3}, // taller: the width decides
        {{960, 540}, 0.28125f}, // landscape: the height decides
        {{2560, 1440}, 0.75f},  // a wide desktop
    };
    for (const auto& [screen, scale] : screens) {
        // The factor is the smaller of the two ratios. For 360 x 800 these are 0.333 by width and
        // 0.417 by height; taking the larger would make the reference 450 pixels wide on a screen
        // of 360. The small allowance below covers rounding.
        EXPECT_FLOAT_EQ(scaler.computeScaleFactor(screen), scale) << screen.x << "x" << screen.y;
        EXPECT_LE(1080 * scale, screen.x + 1e-3f);
        EXPECT_LE(1920 * scale, screen.y + 1e-3f);
    }
}
