/*
 * Checks rotations made from Euler angles, from an axis and from a look direction, and the blends
 * between them. Results are judged by where they carry vectors or by the angle between two
 * rotations, since different Euler angles can describe the same turn.
 */
#include "engine/math/Rotation.h"

#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void expectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Rotation, EulerAnglesSurviveARoundTripWithinZeroTo360) {
    const Vec3 angles[] = {{0, 0, 0},    {30, 0, 0},      {0, 45, 0},      {0, 0, 60}, {10, 20, 30},
                           {80, 170, 5}, {300, 200, 100}, {-30, -45, -60}, {0, 359, 0}};
    for (const Vec3& degrees : angles) {
        const Vec3 back = Rotation::toEuler(Rotation::fromEuler(degrees));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
        }
        // Other angle triples can name the same rotation, so the rotations are compared.
        EXPECT_LT(Rotation::angle(Rotation::fromEuler(back), Rotation::fromEuler(degrees)), 0.01f)
            << degrees.x << " " << degrees.y << " " << degrees.z;
    }
    // Negative angles come back a full turn higher: -30 becomes 330.
    expectVecNear(Rotation::toEuler(Rotation::fromEuler({-30, -45, -60})), {330, 315, 300}, 1e-3f);
}

TEST(Rotation, EulerTurnsRollThenPitchThenYaw) {
    // Yaw 90 then pitch: forward goes to +x; pitch 90 points forward down (-y, left-handed).
    expectVecNear(Rotation::fromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    expectVecNear(Rotation::fromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});
    expectVecNear(Rotation::fromEuler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
    // z first, x next, y last: the combined rotation applied to +x.
    const Quat combined = Rotation::fromEuler({90, 90, 90});
    // The innermost turn acts first. Roll carries +x to +y, pitch carries that to +z, and yaw
    // brings it back to +x.
    const Vec3 byHand =
        Rotation::angleAxis(90, {0, 1, 0}) *
        (Rotation::angleAxis(90, {1, 0, 0}) * (Rotation::angleAxis(90, {0, 0, 1}) * Vec3(1, 0, 0)));
    expectVecNear(combined * Vec3(1, 0, 0), byHand);
}

TEST(Rotation, StraightUpOrDownStillRoundTrips) {
    // At these pitches yaw and roll turn about the same line, so the separate angles cannot be
    // recovered, only their combined effect.
    for (const Vec3 degrees : {Vec3(90, 30, 0), Vec3(270, 0, 40)}) {
        const Quat q = Rotation::fromEuler(degrees);
        EXPECT_LT(Rotation::angle(Rotation::fromEuler(Rotation::toEuler(q)), q), 0.05f);
    }
}

TEST(Rotation, LookRotationPointsForwardAlongTheTargetWithUpKeptUp) {
    // The last direction is parallel to the usual up vector, where a cross product of the two is
    // zero and another sideways axis is needed.
    const Vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0.001f}, {0, 1, 0}};
    for (const Vec3& direction : directions) {
        const Quat look = Rotation::lookRotation(direction);
        expectVecNear(look * Vec3(0, 0, 1), glm::normalize(direction));
        const Vec3 up = look * Vec3(0, 1, 0);
        EXPECT_NEAR(glm::dot(up, look * Vec3(0, 0, 1)), 0.0f, 1e-4f);
    }
    // Left-handed: looking along +x keeps +y up and puts right at -z.
    expectVecNear(Rotation::lookRotation({1, 0, 0}) * Vec3(1, 0, 0), {0, 0, -1});
    // A zero direction cannot be normalized, so forward is expected to stay at +z.
    expectVecNear(Rotation::lookRotation({0, 0, 0}) * Vec3(0, 0, 1), {0, 0, 1});
}

TEST(Rotation, BlendsClampAndTakeTheShorterWay) {
    // These yaws are 20 degrees apart through 0, so the midpoint is no turn at all. The long way
    // round would put it at 180.
    const Quat a = Rotation::fromEuler({0, 10, 0});
    const Quat b = Rotation::fromEuler({0, 350, 0});
    EXPECT_NEAR(Rotation::angle(Rotation::lerp(a, b, 0.5f), Rotation::identity()), 0.0f, 0.05f);
    EXPECT_NEAR(Rotation::angle(Rotation::slerp(a, b, 0.5f), Rotation::identity()), 0.0f, 0.05f);
    // Blends of 3 and -1 must stop at the ends, b and a.
    EXPECT_NEAR(Rotation::angle(Rotation::lerp(a, b, 3.0f), b), 0.0f, 0.05f);
    EXPECT_NEAR(Rotation::angle(Rotation::slerp(a, b, -1.0f), a), 0.0f, 0.05f);
    EXPECT_NEAR(Rotation::angle(a, b), 20.0f, 1e-3f);
}

} // namespace
