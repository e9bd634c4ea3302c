/*
 * Checks the scalar and vector helpers for wrapping, blending, stepping towards a target and
 * comparing floats, mostly at the edges of their ranges.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Wrapped values lie from 0 up to but not including the length. Differences lie above -180 and up
// to 180, so a half turn either way gives +180.
TEST(Mathf, WrapsAnglesAndFindsTheShortestDifference) {
    EXPECT_FLOAT_EQ(Mathf::repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Mathf::repeat(-10, 360), 350);
    EXPECT_FLOAT_EQ(Mathf::repeat(360, 360), 0);
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(0, -180), 180);
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(720, 45), 45);
}

TEST(Mathf, ClampsBlendsAndMovesTowardsATarget) {
    EXPECT_FLOAT_EQ(Mathf::lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::lerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(2, 4, 9), 1);
    // An empty range must give 0 and not the result of 0 / 0.
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(3, 3, 3), 0);
    EXPECT_EQ(Mathf::clamp(7, 0, 5), 5);
    EXPECT_FLOAT_EQ(Mathf::moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::moveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(Mathf::moveTowards(9, 10, 3), 10);
    const Vec3 moved = Mathf::moveTowards(Vec3(0, 0, 0), Vec3(0, 0, 10), 4);
    EXPECT_FLOAT_EQ(moved.z, 4);
    // The target is 1 away and the step is 4, so the move stops exactly on it.
    EXPECT_EQ(Mathf::moveTowards(Vec3(1, 1, 1), Vec3(1, 1, 2), 4), Vec3(1, 1, 2));
}

// The allowed error has to grow with the size of the numbers.
TEST(Mathf, ApproximatelyToleratesRoundingButNotRealDifferences) {
    EXPECT_TRUE(Mathf::approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Mathf::approximately(1000.0f, 1000.0001f));
    EXPECT_TRUE(Mathf::approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::approximately(1.0f, 1.001f));
    EXPECT_FALSE(Mathf::approximately(0.0f, 0.0001f));
}

} // namespace
