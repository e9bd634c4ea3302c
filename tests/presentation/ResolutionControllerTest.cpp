#include "src/presentation/ResolutionController.h"

#include <gtest/gtest.h>

namespace lanes {
namespace {

struct ViewportCase {
    float screenWidth;
    float screenHeight;
    engine::ViewportRect expected;
};

TEST(ResolutionController, TheFourByFivePictureIsCentredBetweenBars) {
    const ViewportCase cases[] = {
        // A tall phone: bars above and below.
        {1080, 1920, {0, 0.1484375f, 1, 0.703125f}},
        // A wide screen: bars left and right.
        {1600, 1200, {0.2f, 0, 0.6f, 1}},
        {1920, 1080, {0.275f, 0, 0.45f, 1}},
        // Already 4:5: the whole screen.
        {800, 1000, {0, 0, 1, 1}},
        // No screen yet: the whole (empty) screen rather than a division by zero.
        {0, 0, {0, 0, 1, 1}},
    };
    for (const auto& [width, height, expected] : cases) {
        const engine::ViewportRect viewport = ResolutionController::viewportFor(width, height, 4, 5);
        EXPECT_FLOAT_EQ(viewport.x, expected.x) << width << "x" << height;
        EXPECT_FLOAT_EQ(viewport.y, expected.y) << width << "x" << height;
        EXPECT_FLOAT_EQ(viewport.width, expected.width) << width << "x" << height;
        EXPECT_FLOAT_EQ(viewport.height, expected.height) << width << "x" << height;
    }
}

} // namespace
} // namespace lanes
