/*
 * Checks how rectangles are placed from anchors, pivot, size and position, and how a root canvas
 * scales with the screen. The table of cases covers a single child under a fixed parent. The tests
 * after it change a parent, an offset, a pivot or the screen size and check what moves and what
 * stays. Expected corners are world coordinates, which under a root canvas are screen pixels.
 */
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The size is the anchors' span of the parent plus sizeDelta, and the pivot point lies at
// anchoredPosition from the anchors. For "lower left corner" the anchor is (-200, -150), adding
// (10, 20) gives the corner (-190, -130), and the size (50, 40) puts the other at (-140, -90).
struct RectCase {
    const char* name;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
    // Expected lower-left and upper-right world corners under a 400 × 300 parent centred at the origin.
    Vec2 worldMin;
    Vec2 worldMax;
};

// The fixture is already a test class, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second test base.
class RectLayout : public engine::testing::UiFixture, public ::testing::WithParamInterface<RectCase> {};

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

} // namespace

TEST_P(RectLayout, PlacesTheRectangleFromAnchorsPivotSizeAndPosition) {
    const RectCase& c = GetParam();
    RectTransform& parent = RectTransform::create("Parent", nullptr);
    parent.setSizeDelta({400, 300});
    RectTransform& child = RectTransform::create("Child", &parent);
    child.setAnchors(c.anchorMin, c.anchorMax);
    child.setPivot(c.pivot);
    child.setSizeDelta(c.sizeDelta);
    child.setAnchoredPosition(c.anchoredPosition);

    // Corners 0 and 2 are the lower-left and the upper-right, so together they fix the whole
    // rectangle.
    auto corners = child.getWorldCorners();
    expectNear(Vec2(corners[0]), c.worldMin, c.name);
    expectNear(Vec2(corners[2]), c.worldMax, c.name);
    expectNear(child.rect().size(), c.worldMax - c.worldMin, c.name);
    expectNear(child.anchoredPosition(), c.anchoredPosition, c.name);
}

// With stretched anchors a negative sizeDelta is a margin: 400 - 20 is 380 wide and 300 - 40 is
// 260 high, hence ±190 and ±130.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        RectCase{
            "centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25}, {50, 25}},
        RectCase{"lower left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40}, {-190, -130}, {-140, -90}},
        RectCase{"top right pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 30}, {135, 115}, {195, 145}},
        RectCase{"stretched with margins",
                 {0, 0},
                 {1, 1},
                 {0.5f, 0.5f},
                 {0, 0},
                 {-20, -40},
                 {-190, -130},
                 {190, 130}},
        RectCase{"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {-200, -140}, {200, -60}}),
    [](const auto& testInfo) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "bottom
        // strip" becomes "bottom_strip".
        std::string name = testInfo.param.name;
        for (char& ch : name) {
            ch = ch == ' ' ? '_' : ch;
        }
        return name;
    });

class RectTransformTest : public engine::testing::UiFixture {};

// The change must reach the grandchild through the stretched rectangle. Its centre lies 10 in from
// the new corner (400, 300) and it is 20 wide, so its own upper-right corner touches that point.
TEST_F(RectTransformTest, ResizingAParentStretchesStretchedChildrenAndKeepsAnchoredPositions) {
    RectTransform& parent = RectTransform::create("Parent", nullptr);
    parent.setSizeDelta({400, 300});
    RectTransform& fill = RectTransform::create("Fill", &parent);
    fill.stretchToParent();
    RectTransform& corner = RectTransform::create("Corner", &fill);
    corner.setAnchors({1, 1}, {1, 1});
    corner.setSizeDelta({20, 20});
    corner.setAnchoredPosition({-10, -10});

    parent.setSizeDelta({800, 600});

    EXPECT_EQ(fill.rect().size(), Vec2(800, 600));
    EXPECT_EQ(corner.anchoredPosition(), Vec2(-10, -10));
    EXPECT_EQ(Vec2(corner.getWorldCorners()[2]), Vec2(400, 300));
    EXPECT_EQ(fill.offsetMin(), Vec2(0, 0));
    EXPECT_EQ(fill.offsetMax(), Vec2(0, 0));
}

// Offsets count from the anchored corners: (-200, -150) plus (10, 20) is (-190, -130), and (200,
// 150) plus (-30, -40) is (170, 110).
TEST_F(RectTransformTest, OffsetsMoveOneEdgeAndLeaveTheOther) {
    RectTransform& parent = RectTransform::create("Parent", nullptr);
    parent.setSizeDelta({400, 300});
    RectTransform& child = RectTransform::create("Child", &parent);
    child.stretchToParent();
    child.setOffsetMin({10, 20});
    child.setOffsetMax({-30, -40});

    auto corners = child.getWorldCorners();
    EXPECT_EQ(Vec2(corners[0]), Vec2(-190, -130));
    EXPECT_EQ(Vec2(corners[2]), Vec2(170, 110));
}

// The position belongs to the pivot, so moving the pivot from the centre to the lower-left corner
// shifts that corner from (-50, -50) to (0, 0).
TEST_F(RectTransformTest, ChangingThePivotKeepsTheAnchoredPositionAndMovesTheRectangle) {
    RectTransform& parent = RectTransform::create("Parent", nullptr);
    parent.setSizeDelta({400, 300});
    RectTransform& child = makeRect("Child", parent, {0, 0}, {100, 100});
    child.setPivot({0, 0});
    EXPECT_EQ(child.anchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(Vec2(child.getWorldCorners()[0]), Vec2(0, 0));
}

// At scale 0.5 the 200 units of the bar are 100 pixels, from 860 to 960. At 1080 pixels wide the
// scale is 1, so the same bar takes 200 pixels, from 760 to 960.
TEST_F(RectTransformTest, TheRootCanvasCoversTheScreenInReferenceUnits) {
    Canvas& canvas = makeCanvas("Canvas");
    RectTransform& root = canvas.rectTransform();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_EQ(root.rect().size(), Vec2(1080, 1920));
    EXPECT_EQ(root.position(), Vec3(270, 480, 0));

    RectTransform& topBar = RectTransform::create("TopBar", &root);
    topBar.setAnchors({0, 1}, {1, 1});
    topBar.setPivot({0.5f, 1});
    topBar.setSizeDelta({0, 200});
    topBar.setAnchoredPosition({0, 0});
    auto corners = topBar.getWorldCorners();
    EXPECT_EQ(Vec2(corners[0]), Vec2(0, 860));
    EXPECT_EQ(Vec2(corners[2]), Vec2(540, 960));

    // A wider window: the bar follows the new top edge once the canvas has caught up.
    Screen::setSize(1080, 960);
    tick();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    EXPECT_EQ(Vec2(topBar.getWorldCorners()[2]), Vec2(1080, 960));
    EXPECT_EQ(Vec2(topBar.getWorldCorners()[0]), Vec2(0, 760));
}

// The width ratio is 1080 / 1080 = 1 and the height ratio 1080 / 1920 = 0.5625. Halfway between
// their logarithms is the square root of their product, 0.75, where a plain average would give
// 0.78125. Constant pixel size ignores the screen and returns the set factor.
TEST(CanvasScaler, BlendsWidthAndHeightLogarithmically) {
    CanvasScaler scaler;
    Vec2 square{1080, 1080};
    EXPECT_FLOAT_EQ(scaler.computeScaleFactor(square), 1.0f);
    scaler.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(scaler.computeScaleFactor(square), 0.5625f);
    scaler.matchWidthOrHeight = 0.5f;
    EXPECT_FLOAT_EQ(scaler.computeScaleFactor(square), 0.75f);
    scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 0.5f;
    EXPECT_FLOAT_EQ(scaler.computeScaleFactor(square), 0.5f);
}
