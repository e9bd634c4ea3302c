#include "engine/ui/Image.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

struct SliceCase {
    const char* name;
    Rect rect;
    Vec4 border;
    // The drawn corner sizes: left, bottom, right, top.
    Vec4 corners;
    std::size_t pieces;
};

class ImageSliceTest : public ::testing::TestWithParam<SliceCase> {};

// The pieces tile the rectangle exactly, the corners keep their size (or shrink in proportion when
// the rectangle is too small for them) and each piece shows its part of the picture.
TEST_P(ImageSliceTest, ThePiecesTileTheRectangleWithCornersOfTheBordersSize) {
    const SliceCase& c = GetParam();
    const Vec4 spriteBorder{0.375f, 0.375f, 0.375f, 0.375f};
    const std::vector<ImageSlice> pieces = Image::slice(c.rect, c.border, spriteBorder);
    ASSERT_EQ(pieces.size(), c.pieces);
    float area = 0;
    for (const ImageSlice& piece : pieces) {
        EXPECT_GT(piece.position.width, 0);
        EXPECT_GT(piece.position.height, 0);
        EXPECT_GE(piece.position.x, c.rect.x - 1e-4f);
        EXPECT_LE(piece.position.x + piece.position.width, c.rect.x + c.rect.width + 1e-4f);
        area += piece.position.width * piece.position.height;
    }
    EXPECT_NEAR(area, c.rect.width * c.rect.height, 1e-2f) << "no gap and no overlap";

    const ImageSlice& lowerLeft = pieces.front();
    EXPECT_EQ(lowerLeft.position.min(), c.rect.min());
    EXPECT_NEAR(lowerLeft.position.width, c.corners.x, 1e-4f);
    EXPECT_NEAR(lowerLeft.position.height, c.corners.y, 1e-4f);
    EXPECT_EQ(lowerLeft.uv, (Rect{0, 0, 0.375f, 0.375f})) << "a corner shows the picture's corner whole";
    const ImageSlice& upperRight = pieces.back();
    EXPECT_NEAR(upperRight.position.width, c.corners.z, 1e-4f);
    EXPECT_NEAR(upperRight.position.height, c.corners.w, 1e-4f);
    EXPECT_EQ(upperRight.position.max(), c.rect.max());
    EXPECT_EQ(upperRight.uv, (Rect{0.625f, 0.625f, 0.375f, 0.375f}));
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, ImageSliceTest,
    ::testing::Values(SliceCase{"WidePanel", {-450, -150, 900, 300}, {48, 48, 48, 48}, {48, 48, 48, 48}, 9},
                      SliceCase{"TallButton", {0, 0, 120, 400}, {48, 48, 48, 48}, {48, 48, 48, 48}, 9},
                      SliceCase{"UnevenBorders", {0, 0, 300, 200}, {20, 60, 40, 30}, {20, 60, 40, 30}, 9},
                      // 60 wide for 96 of borders: each side gets its share, and no middle column.
                      SliceCase{
                          "NarrowerThanItsBorders", {0, 0, 60, 300}, {48, 48, 48, 48}, {30, 48, 30, 48}, 6},
                      // Exactly as tall as its borders: no middle row.
                      SliceCase{"AsTallAsItsBorders", {0, 0, 300, 96}, {48, 48, 48, 48}, {48, 48, 48, 48}, 6},
                      SliceCase{"TinyDot", {5, 5, 10, 8}, {48, 48, 48, 48}, {5, 4, 5, 4}, 4}),
    [](const ::testing::TestParamInfo<SliceCase>& param) { return param.param.name; });

TEST(ImageSlice, TheMiddleShowsTheMiddleOfThePictureStretchedBothWays) {
    const std::vector<ImageSlice> pieces =
        Image::slice({0, 0, 400, 200}, {50, 50, 50, 50}, {0.25f, 0.25f, 0.25f, 0.25f});
    ASSERT_EQ(pieces.size(), 9u);
    EXPECT_EQ(pieces[4].position, (Rect{50, 50, 300, 100}));
    EXPECT_EQ(pieces[4].uv, (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
    // The bottom edge stretches across only, keeping the border's height.
    EXPECT_EQ(pieces[1].position, (Rect{50, 0, 300, 50}));
}

TEST(ImageSlice, NoBordersLeaveOnePieceTheWholePicture) {
    const std::vector<ImageSlice> pieces = Image::slice({0, 0, 100, 50}, {0, 0, 0, 0}, {0, 0, 0, 0});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].position, (Rect{0, 0, 100, 50}));
    EXPECT_EQ(pieces[0].uv, (Rect{0, 0, 1, 1}));
}

} // namespace
