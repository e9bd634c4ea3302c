/*
 * Checks generated pictures by their bytes and sprite names by the outline they lead to. The
 * pictures come from ProceduralTextures::generate, which gives an optional that stays empty for a
 * name it has no picture for; the helpers then read single pixels and measure jumps between
 * columns. The SpriteLibrary tests need no picture: they look up a name and work out corner radii
 * from the look it gives.
 */
#include "engine/sdl/ProceduralTextures.h"

#include "engine/sdl/SpriteLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

int grey(const TextureImage& image, int x, int y) {
    // Pixels lie row after row at four bytes each, and only the red byte is read. In a picture 64
    // wide, pixel (1, 2) starts at byte (2 * 64 + 1) * 4 = 516. Coordinates are not checked.
    return image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)];
}

// The largest step between neighbouring columns inside the picture, and across its wrap.
std::pair<int, int> steps(const TextureImage& image) {
    int inside = 0;
    int across = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x + 1 < image.width; ++x) {
            inside = std::max(inside, std::abs(grey(image, x, y) - grey(image, x + 1, y)));
        }
        // When the picture repeats sideways, its last column lies next to its first, so this pair
        // is compared like any other neighbours. Rows are not compared with each other.
        across = std::max(across, std::abs(grey(image, image.width - 1, y) - grey(image, 0, y)));
    }
    return {inside, across};
}

} // namespace

TEST(ProceduralTextures, TheGamesSurfacePicturesAreLightAndTileWithoutASeam) {
    for (const char* name : {"water", "lava", "swamp", "slime"}) {
        const std::optional<TextureImage> image = ProceduralTextures::generate(name);
        ASSERT_TRUE(image) << name;
        ASSERT_EQ(image->width, ProceduralTextures::SIZE);
        ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(image->width * image->height * 4));
        // This runs over all bytes, alpha included, so the lower limit of 100 holds for alpha too.
        const auto [lowest, highest] = std::minmax_element(image->rgba.begin(), image->rgba.end());
        EXPECT_GE(*lowest, 100) << name << " is light enough for its material colour to show";
        EXPECT_GT(*highest - *lowest, 20) << name << " is not one flat grey";
        const auto [inside, across] = steps(*image);
        // The wrap is judged against the picture's own roughness: if neighbouring columns differ
        // by up to 9 inside, the wrap may differ by up to 11. A fixed limit would be too strict
        // for a rough picture or too lax for a smooth one.
        EXPECT_LE(across, inside + 2) << name << " jumps where it wraps round";
    }
}

TEST(ProceduralTextures, TheCheckerAlternatesSquaresAndUnknownNamesHaveNoPicture) {
    const TextureImage checker = *ProceduralTextures::generate("checker");
    const int side = ProceduralTextures::SIZE / 8;
    EXPECT_GT(grey(checker, 0, 0), 200);
    // One square to the side or one up flips the shade, and moving both ways flips it twice, back
    // to light.
    EXPECT_LT(grey(checker, side, 0), 50);
    EXPECT_LT(grey(checker, 0, side), 50);
    EXPECT_GT(grey(checker, side, side), 200);
    EXPECT_FALSE(ProceduralTextures::generate(""));
    EXPECT_FALSE(ProceduralTextures::generate("panel_rounded"));
}

TEST(SpriteLibrary, SpriteNamesPickTheirOutline) {
    // The two league names fix a precedence: league_gold is a rounded rectangle, but
    // league_diamond must come out as a diamond, so the diamond has to win over the league part. A
    // name that matches nothing falls back to the plain rectangle.
    const std::pair<const char*, SpriteShape> cases[] = {
        {"", SpriteShape::Rectangle},
        {"button_rounded", SpriteShape::RoundedRectangle},
        {"panel_rounded", SpriteShape::RoundedRectangle},
        {"field_rounded", SpriteShape::RoundedRectangle},
        {"circle", SpriteShape::Ellipse},
        {"switch_off_ring", SpriteShape::Ring},
        {"diamond", SpriteShape::Diamond},
        {"league_diamond", SpriteShape::Diamond},
        {"league_gold", SpriteShape::RoundedRectangle},
        {"video", SpriteShape::PlayMark},
        {"something_else", SpriteShape::Rectangle},
    };
    for (const auto& [name, shape] : cases) {
        EXPECT_EQ(SpriteLibrary::lookOf(name).shape, shape) << name;
    }
}

TEST(SpriteLibrary, CornersFollowTheShorterSideUpToTheirLargestRadius) {
    const SpriteLook rounded = SpriteLibrary::lookOf("button_rounded");
    // The radius is a quarter of the shorter side, whichever side that is: 100 / 4 = 25. For 2000
    // by 1000 the quarter would be 250, so the cap takes over. An ellipse has no corners to round
    // and gives 0.
    EXPECT_FLOAT_EQ(SpriteLibrary::cornerRadius(rounded, 400, 100), 25);
    EXPECT_FLOAT_EQ(SpriteLibrary::cornerRadius(rounded, 100, 400), 25);
    EXPECT_FLOAT_EQ(SpriteLibrary::cornerRadius(rounded, 2000, 1000), SpriteLibrary::MAXIMUM_CORNER_RADIUS);
    EXPECT_FLOAT_EQ(SpriteLibrary::cornerRadius(SpriteLibrary::lookOf("circle"), 100, 100), 0);
}

TEST(ProceduralTextures, TheSlicedPicturesAreRoundedRectanglesWhoseCornersFitTheirBorder) {
    for (const char* name : {"sliced_panel", "sliced_button"}) {
        const TextureImage image = *ProceduralTextures::generate(name);
        const int side = ProceduralTextures::SLICED_SIZE;
        ASSERT_EQ(image.width, side);
        // Rows are stepped by side, which is right only because the width was asserted first; the
        // 3 picks the alpha byte.
        auto alpha = [&](int x, int y) {
            return image.rgba[static_cast<std::size_t>((y * side + x) * 4 + 3)];
        };
        // The border is stored as a fraction of the side, so it becomes pixels here, rounded down.
        const int border = static_cast<int>(ProceduralTextures::SLICED_BORDER * static_cast<float>(side));
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{side - 1, 0}, std::pair{0, side - 1},
                                   std::pair{side - 1, side - 1}}) {
            EXPECT_EQ(alpha(x, y), 0) << name << ": the corner is cut";
        }
        // Past the border everything is solid, so the stretched edges and middle have no seam.
        for (int i = border; i < side - border; ++i) {
            EXPECT_EQ(alpha(i, 0), 255) << name;
            EXPECT_EQ(alpha(0, i), 255) << name;
            EXPECT_EQ(alpha(i, side / 2), 255) << name;
        }
        EXPECT_EQ(grey(image, side / 2, side / 2), 255)
            << name << " is white, so the image's colour shows as it is";
    }
    const TextureImage button = *ProceduralTextures::generate("sliced_button");
    // Row 1 is near the bottom, so the rows are stored from the bottom up.
    EXPECT_LT(grey(button, 32, 1), 200) << "the button's lip along its bottom";
    // The lip is in pixels and the border a fraction, hence the multiplication. A lip reaching
    // past the border would lie in the part that stretches with the image.
    EXPECT_LT(ProceduralTextures::SLICED_LIP, ProceduralTextures::SLICED_BORDER * 64)
        << "the lip lies in the border";
}
