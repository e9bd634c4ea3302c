/*
 * Samples animation curves at chosen times and checks how a curve keeps its list of keys. The
 * sampled values sit in one table: each row names a function that makes a curve, and the
 * parameterized test calls it, evaluates the result and compares. The two plain tests look at the
 * keys themselves.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>
#include <limits>

using namespace engine;

namespace {

struct CurvePoint {
    const char* curve;
    // A function rather than a finished curve, so each case makes its curve while its own test
    // runs.
    AnimationCurve (*make)();
    float time;
    float expected;
};

class CurveValues : public ::testing::TestWithParam<CurvePoint> {};

TEST_P(CurveValues, MatchTheShapeOfTheCurve) {
    const CurvePoint& p = GetParam();
    EXPECT_NEAR(p.make().evaluate(p.time), p.expected, 1e-5f) << p.curve << " at " << p.time;
}

AnimationCurve unitLine() {
    return AnimationCurve::linear();
}
AnimationCurve unitEase() {
    return AnimationCurve::easeInOut();
}
AnimationCurve risingLine() {
    return AnimationCurve::linear(1, 10, 3, 20);
}
// The values of a key are time, value, in-tangent and out-tangent. This curve works out to 2t^3 -
// 5t^2 + 4t, which peaks near 1.037 at t = 2/3.
AnimationCurve overshoot() {
    // Leaves 0..1 in the middle, as a bouncy tween curve does.
    return AnimationCurve({{0, 0, 0, 4}, {1, 1, 0, 0}});
}
// In the Hermite sum these tangents would give infinity minus infinity, so the segment has to hold
// the left key's value, 2, until time 1.
AnimationCurve stepped() {
    const float inf = std::numeric_limits<float>::infinity();
    return AnimationCurve({{0, 2, 0, inf}, {1, 5, inf, 0}});
}
// In time order the values run 0, 1, 0, so time 1.5 lies halfway down the second segment.
AnimationCurve threeKeysOutOfOrder() {
    return AnimationCurve({{2, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}});
}
AnimationCurve none() {
    return AnimationCurve();
}

INSTANTIATE_TEST_SUITE_P(
    AnimationCurve, CurveValues,
    ::testing::Values(
        CurvePoint{"linear", unitLine, 0.25f, 0.25f}, CurvePoint{"linear", unitLine, 0.5f, 0.5f},
        CurvePoint{"linear before its start", unitLine, -1.0f, 0.0f},
        CurvePoint{"linear after its end", unitLine, 2.0f, 1.0f}, CurvePoint{"ease", unitEase, 0.5f, 0.5f},
        // Hermite with zero tangents is smoothstep: 3t^2 - 2t^3.
        CurvePoint{"ease", unitEase, 0.25f, 0.15625f}, CurvePoint{"ease", unitEase, 0.9f, 0.972f},
        CurvePoint{"ease before its start", unitEase, -0.5f, 0.0f},
        CurvePoint{"rising line", risingLine, 2.0f, 15.0f},
        CurvePoint{"rising line before its start", risingLine, 0.0f, 10.0f},
        // h10(0.25) * 4 + h01(0.25) = 0.5625 + 0.15625
        CurvePoint{"steep out-tangent", overshoot, 0.25f, 0.71875f},
        CurvePoint{"stepped", stepped, 0.99f, 2.0f},
        CurvePoint{"keys given out of order", threeKeysOutOfOrder, 1.5f, 0.5f},
        CurvePoint{"empty", none, 0.5f, 0.0f}));

TEST(AnimationCurve, LinearHasTheSlopeOfItsLineAsTangents) {
    const AnimationCurve line = AnimationCurve::linear(0, 0, 2, 1);
    for (const Keyframe& key : line.keys()) {
        EXPECT_FLOAT_EQ(key.inTangent, 0.5f);
        EXPECT_FLOAT_EQ(key.outTangent, 0.5f);
    }
    const AnimationCurve unit = AnimationCurve::linear();
    for (const Keyframe& key : unit.keys()) {
        EXPECT_FLOAT_EQ(key.outTangent, 1.0f);
    }
}

TEST(AnimationCurve, AddedKeysKeepTimeOrderAndReplaceAKeyAtTheSameTime) {
    AnimationCurve curve;
    curve.addKey({1, 4});
    curve.addKey({0, 2});
    // This takes the place of the value 4 at time 1. Time 5 lies past the last key, so evaluating
    // there must give 6.
    curve.addKey({1, 6});
    ASSERT_EQ(curve.keys().size(), 2u);
    EXPECT_FLOAT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(5.0f), 6.0f);
}

} // namespace
