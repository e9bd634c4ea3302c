/*
 * Checks the chain of ever smaller pictures made from one picture's bytes: their sizes, the
 * averaging of texels, the part alpha plays in it, and input that can't be halved. The tests call
 * MipChain::halvings directly and need no window.
 */
#include "engine/sdl/MipChain.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

TEST(MipChain, HalvesEachSideDownToOneTexel) {
    // The picture itself is not in the result, so 1 × 1 gives an empty list. Odd sides round down
    // and a side stops at one: 5 × 3 becomes 2 × 1, then 1 × 1.
    const struct {
        int width;
        int height;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {8, 8, {{4, 4}, {2, 2}, {1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    for (const auto& shape : cases) {
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(shape.width * shape.height * 4), 200);
        const std::vector<MipChain::Level> levels =
            MipChain::halvings(shape.width, shape.height, 4, pixels, false);
        ASSERT_EQ(levels.size(), shape.sizes.size()) << shape.width << "x" << shape.height;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, shape.sizes[i].first);
            EXPECT_EQ(levels[i].height, shape.sizes[i].second);
            ASSERT_EQ(levels[i].pixels.size(),
                      static_cast<std::size_t>(levels[i].width * levels[i].height * 4));
            for (std::uint8_t value : levels[i].pixels) {
                EXPECT_NEAR(value, 200, 1) << "a flat picture stays flat";
            }
        }
    }
}

TEST(MipChain, AFineCheckerTurnsGreyAndTheRestOfThePictureStaysWhereItWas) {
    // Left half a checker of single texels, right half white: the first halving greys the left only.
    const int side = 8;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(side * side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // A 2 × 2 block on the left holds two texels of 255 and two of 0, an average of 127.5,
            // hence 128 give or take one. Blocks on the right must stay at exactly 255.
            coverage[static_cast<std::size_t>(y * side + x)] = x >= side / 2 || (x + y) % 2 == 0 ? 255 : 0;
        }
    }
    const std::vector<MipChain::Level> levels = MipChain::halvings(side, side, 1, coverage, false);
    ASSERT_FALSE(levels.empty());
    const MipChain::Level& half = levels.front();
    for (int y = 0; y < half.height; ++y) {
        EXPECT_NEAR(half.pixels[static_cast<std::size_t>(y * half.width)], 128, 1);
        EXPECT_EQ(half.pixels[static_cast<std::size_t>(y * half.width + half.width - 1)], 255);
    }
}

TEST(MipChain, SeeThroughTexelsLendNoColourToTheirNeighbours) {
    // Opaque blue beside fully transparent red: the smaller texel is blue, half covered, not purple.
    const std::vector<std::uint8_t> pixels{0, 0, 255, 255, 255, 0, 0, 0};
    const std::vector<MipChain::Level> levels = MipChain::halvings(2, 1, 4, pixels, false);
    ASSERT_EQ(levels.size(), 1u);
    const std::vector<std::uint8_t>& texel = levels.front().pixels;
    EXPECT_LE(texel[0], 2);
    EXPECT_GE(texel[2], 253);
    EXPECT_NEAR(texel[3], 128, 1);
}

TEST(MipChain, APictureWithoutItsTexelsGivesNoLevels) {
    // A 4 × 4 picture of four channels needs 64 bytes and gets none; the next call has bytes but
    // no width.
    EXPECT_TRUE(MipChain::halvings(4, 4, 4, {}, false).empty());
    EXPECT_TRUE(MipChain::halvings(0, 4, 1, {1, 2}, false).empty());
}
