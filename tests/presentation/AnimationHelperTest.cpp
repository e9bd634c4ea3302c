/*
 * Runs the tweens of AnimationHelper on a real engine loop with hand-picked frame times and checks
 * the values they apply and the moment they end. A fixture builds an empty scene with one object
 * and a component to host routines. Starting a routine runs its first step at once with the time
 * of the latest frame, so tests tick a frame of the wanted length before they start anything.
 * Endings are counted through RunWithCallBack, which makes that combinator part of most checks
 * here. The tests go from the bare Animate through the members for transforms, colours and
 * materials to the combinators.
 */
#include "src/presentation/AnimationHelper.h"

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/ProcessState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace lanes {
namespace {

using engine::AnimationCurve;
using engine::EngineLoop;
using engine::Routine;
using engine::Vec3;

// A component that only hosts routines.
class Runner : public engine::Component {};

// A curve that rises to 1.2 half-way and settles on 1: an overshoot.
AnimationCurve overshootCurve() {
    // At progress 0.5 a blend from 0 to 10 therefore reads 12, which tells targets that follow the
    // overshoot from those that clamp it.
    return AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
}

// The engine's loop, scenes and time are reached through static calls and shared by the whole
// process, so the state is reset both before and after each test. Otherwise a time scale or a
// running routine could leak into the next one. The scene is loaded before the object is created,
// and the object before its runner.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ProcessState::reset();
        engine::SceneManager::registerScene(0, "Tweens", [](engine::Scene&) {});
        engine::SceneManager::loadSceneImmediately(0);
        object = &engine::GameObject::create("Tweened");
        runner = &object->addComponent<Runner>();
        frame(0); // no time passes until the test says so
    }
    void TearDown() override { testing::ProcessState::reset(); }

    // A routine resumed by this tick sees the tick's own length, and one started afterwards sees
    // it too, until the next tick replaces it.
    static void frame(float seconds) { EngineLoop::tick(seconds); }
    static void frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            frame(seconds);
        }
    }

    // Starts `routine` on the runner and reports through `finished` when it has ended.
    void start(Routine routine) {
        // Counting rather than setting a flag lets a test tell one ending from several. A routine
        // that is stopped early never reaches the callback, so the count stays where it was.
        runner->startCoroutine(AnimationHelper::RunWithCallBack(std::move(routine), [this] { ++finished; }));
    }
    // Starts Animate with a recording setter.
    void startRecorded(float duration, float tInitialValue, int tDirection,
                       AnimationHelper::Curve curve = std::nullopt) {
        start(AnimationHelper::Animate(
            duration, [this](float v) { values.push_back(v); }, std::move(curve), tInitialValue, tDirection));
    }

    // Both pointers refer to objects that the engine holds, not the fixture. They are set anew in
    // SetUp and must not be used after the reset in TearDown.
    engine::GameObject* object = nullptr;
    Runner* runner = nullptr;
    std::vector<float> values;
    int finished = 0;
};

// --- Animate: the values handed to the setter, frame by frame ---------------------------------

struct AnimateCase {
    std::string name;
    float duration;
    float tInitialValue;
    int tDirection;
    float frameSeconds;
    std::vector<float> expected; // values after start and after each frame, until the routine ends
};

// GoogleTest finds this function through the namespace of the case type and prints the name in its
// messages; without it, a failing case would show up as raw bytes.
void PrintTo(const AnimateCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimateSteps : public TweenTest, public ::testing::WithParamInterface<AnimateCase> {};

// With a duration of 1 and frames of 0.3, the start applies 0.3 and the next frames 0.6 and 0.9.
// The fourth step would be 1.2 and is held at 1, and the closing step applies 1 once more. That
// makes five values, after which the callback has run.
TEST_P(AnimateSteps, handsTheSetterEachFrameValueAndEndsAfterTheClosingStep) {
    const AnimateCase& c = GetParam();
    frame(c.frameSeconds); // the frame time the first resume sees
    startRecorded(c.duration, c.tInitialValue, c.tDirection);
    // The allowance of two values beyond the expected ones ends the loop for a tween that never
    // finishes, and still records surplus steps so that the comparison below fails on them.
    while (finished == 0 && values.size() < c.expected.size() + 2) {
        frame(c.frameSeconds);
    }
    EXPECT_THAT(values, ::testing::Pointwise(::testing::FloatEq(), c.expected));
    EXPECT_EQ(values.back(), c.expected.back()); // the closing step is exact, not merely close
    EXPECT_EQ(finished, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Tweens, AnimateSteps,
    ::testing::Values(
        // The first call already carries one frame's advance; the last in-range step and the
        // closing step both apply the end value.
        AnimateCase{"forwards", 1, 0, 1, 0.25f, {0.25f, 0.5f, 0.75f, 1, 1, 1}},
        AnimateCase{"backwardsFromTheEnd", 1, 1, -1, 0.25f, {0.75f, 0.5f, 0.25f, 0, 0, 0}},
        // Progress jumps past 1 on the first resume; the next one closes.
        AnimateCase{"zeroDuration", 0, 0, 1, 0.25f, {1, 1}},
        AnimateCase{"zeroDurationBackwards", 0, 1, -1, 0.25f, {0, 0}},
        // An initial value outside 0..1 applies the end at once and ends in the same frame.
        AnimateCase{"initialValuePastTheEnd", 1, 1.5f, 1, 0.25f, {1}},
        AnimateCase{"initialValueBelowTheStart", 1, -0.5f, 1, 0.25f, {0}},
        // Uneven progress still closes exactly on the end.
        AnimateCase{"frameTimeNotDividingTheDuration", 1, 0, 1, 0.3f, {0.3f, 0.6f, 0.9f, 1, 1}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Frozen frames still resume the tween, but with no time to add. The start gives 0.25, the next
// frame 0.5, and ten frozen frames repeat 0.5, which makes twelve values. Once time runs again,
// four frames bring 0.75, 1, the step held at 1 and the closing step.
TEST_F(TweenTest, aTimeScaleOfZeroFreezesARunningTween) {
    frame(0.25f);
    startRecorded(1, 0, 1);
    frame(0.25f);
    engine::Time::setTimeScale(0);
    frames(10, 0.25f);
    EXPECT_EQ(finished, 0);
    ASSERT_EQ(values.size(), 12u);
    for (std::size_t i = 1; i < values.size(); ++i) {
        EXPECT_FLOAT_EQ(values[i], 0.5f) << "step " << i;
    }
    engine::Time::setTimeScale(1);
    frames(4, 0.25f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(values.back(), 1);
}

TEST_F(TweenTest, theCurveShapesTheValueAndItsEndsAreExact) {
    frame(0.25f);
    startRecorded(1, 0, 1, AnimationCurve::easeInOut());
    // The start and five frames produce all six values; the sixth frame shows that an ended tween
    // calls the setter no more.
    frames(6, 0.25f);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_LT(values[0], 0.25f); // eases in
    EXPECT_FLOAT_EQ(values[1], 0.5f);
    EXPECT_GT(values[2], 0.75f); // eases out
    EXPECT_EQ(values.back(), 1);
}

// --- The family ---------------------------------------------------------------------------------

TEST_F(TweenTest, anOvershootingCurveCarriesPlacesBeyondTheirEndsButNotRotationsOrColours) {
    // Positions are extrapolated past their end when the curve exceeds 1, whereas rotations and
    // colours are held at theirs. Each target gets its own tween with the same curve and length,
    // so one frame brings them all to the peak together.
    const engine::Quat endRotation = engine::Rotation::fromEuler({0, 90, 0});
    const engine::Color endColor(0.2f, 0.4f, 0.6f, 0.8f);
    engine::GameObject& turned = engine::GameObject::create("Turned");
    engine::RectTransform& panel = engine::RectTransform::create("Panel", nullptr);
    engine::Image& image = panel.gameObject().addComponent<engine::Image>();
    engine::Text& text =
        engine::RectTransform::create("Label", nullptr).gameObject().addComponent<engine::Text>();
    const auto material = engine::Material::create("Lane");
    frame(0.25f);
    runner->startCoroutine(AnimationHelper::AnimateLocalPosition(1, object->transform(), {0, 0, 0},
                                                                 {10, 0, 0}, overshootCurve()));
    runner->startCoroutine(
        AnimationHelper::AnimateAnchoredPosition(1, panel, {0, 0}, {0, 100}, overshootCurve()));
    runner->startCoroutine(AnimationHelper::AnimateLocalRotation(
        1, turned.transform(), engine::Rotation::identity(), endRotation, overshootCurve()));
    runner->startCoroutine(
        AnimationHelper::AnimateImageColor(1, image, engine::Color::black(), endColor, overshootCurve()));
    runner->startCoroutine(
        AnimationHelper::AnimateTextColor(1, text, engine::Color::black(), endColor, overshootCurve()));
    runner->startCoroutine(AnimationHelper::AnimateMaterialColor(
        1, material, "_SplitColor", engine::Color::black(), endColor, overshootCurve()));
    // The starts used up the first quarter second, so this frame lands on 0.5, where the curve
    // gives 1.2: 10 becomes 12 and 100 becomes 120.
    frame(0.25f); // progress 0.5: the top of the overshoot
    EXPECT_NEAR(object->transform().localPosition().x, 12, 1e-4);
    EXPECT_NEAR(panel.anchoredPosition().y, 120, 1e-3);
    EXPECT_NEAR(engine::Rotation::angle(turned.transform().localRotation(), endRotation), 0, 0.01);
    EXPECT_EQ(image.color, endColor);
    EXPECT_EQ(text.color, endColor);
    EXPECT_EQ(material->getColor("_SplitColor"), endColor);
    EXPECT_EQ(material->color(), engine::Color::white()); // only the named value changes
    frames(4, 0.25f);
    EXPECT_EQ(object->transform().localPosition(), Vec3(10, 0, 0));
    EXPECT_EQ(panel.anchoredPosition(), engine::Vec2(0, 100));
}

// Each member with a property to read back, so that they can all be checked for their exact end.
struct MemberCase {
    std::string name;
    // The cases are built before any fixture has an object, so each holds a function that receives
    // the transform later instead of a finished routine. The matching reader turns whatever was
    // animated into a Vec3, with rotations read as Euler angles.
    std::function<Routine(engine::Transform&, float duration)> tween;
    std::function<Vec3(const engine::Transform&)> read;
    Vec3 expectedEnd;
};

void PrintTo(const MemberCase& c, std::ostream* os) {
    *os << c.name;
}

class FamilyEnds : public TweenTest, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(FamilyEnds, endsExactlyOnTheEndValueWhateverTheFrameTimes) {
    // The fixed seed repeats the same uneven frame times on each run, so a failure can be
    // reproduced.
    std::mt19937 frameTimes(20240517);
    std::uniform_real_distribution<float> frameSeconds(0.001f, 0.05f);
    frame(frameSeconds(frameTimes));
    start(GetParam().tween(object->transform(), 0.7f));
    // A thousand frames of at least 0.001 seconds cover a full second, which is enough for the 0.7
    // seconds of the tween and the extra 0.05 the shake takes to return. The cap only matters if a
    // routine never ends.
    for (int i = 0; i < 1000 && finished == 0; ++i) {
        frame(frameSeconds(frameTimes));
    }
    ASSERT_EQ(finished, 1);
    const Vec3 end = GetParam().read(object->transform());
    EXPECT_NEAR(end.x, GetParam().expectedEnd.x, 1e-4);
    EXPECT_NEAR(end.y, GetParam().expectedEnd.y, 1e-4);
    EXPECT_NEAR(end.z, GetParam().expectedEnd.z, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Tweens, FamilyEnds,
    ::testing::Values(
        MemberCase{"localPosition",
                   [](engine::Transform& target, float d) {
                       return AnimationHelper::AnimateLocalPosition(d, target, {1, 2, 3}, {-4, 5, 6});
                   },
                   [](const engine::Transform& target) { return target.localPosition(); }, Vec3(-4, 5, 6)},
        MemberCase{"globalPosition",
                   [](engine::Transform& target, float d) {
                       return AnimationHelper::AnimateGlobalPosition(d, target, {0, 0, 0}, {7, -1, 2});
                   },
                   [](const engine::Transform& target) { return target.position(); }, Vec3(7, -1, 2)},
        MemberCase{"localScale",
                   [](engine::Transform& target, float d) {
                       return AnimationHelper::AnimateLocalScale(d, target, {1, 1, 1}, {0.5f, 2, 3});
                   },
                   [](const engine::Transform& target) { return target.localScale(); }, Vec3(0.5f, 2, 3)},
        MemberCase{"localEulerAngles",
                   [](engine::Transform& target, float d) {
                       return AnimationHelper::AnimateLocalEulerAngles(d, target, {0, 0, 0}, {0, 0, 45});
                   },
                   [](const engine::Transform& target) { return target.localEulerAngles(); }, Vec3(0, 0, 45)},
        MemberCase{"globalEulerAngles",
                   [](engine::Transform& target, float d) {
                       return AnimationHelper::AnimateGlobalEulerAngles(d, target, {0, 0, 0}, {0, 30, 0});
                   },
                   [](const engine::Transform& target) { return target.eulerAngles(); }, Vec3(0, 30, 0)},
        MemberCase{"globalRotation",
                   [](engine::Transform& target, float d) {
                       return AnimationHelper::AnimateGlobalRotation(d, target, engine::Rotation::identity(),
                                                                     engine::Rotation::fromEuler({0, 60, 0}));
                   },
                   [](const engine::Transform& target) { return target.eulerAngles(); }, Vec3(0, 60, 0)},
        MemberCase{"shake",
                   [](engine::Transform& target, float d) {
                       return AnimationHelper::ShakeLocalPosition(d, target, {3, 4, 5});
                   },
                   [](const engine::Transform& target) { return target.localPosition(); }, Vec3(3, 4, 5)}),
    [](const auto& testInfo) { return testInfo.param.name; });

// A blend between rotations would see 0 and 720 degrees as the same orientation and not move at
// all. Blending the numbers themselves makes two full turns, so callers can ask for spins by
// passing angles beyond 360.
TEST_F(TweenTest, eulerAnglesBlendPerComponentWithoutTakingTheShortWayRound) {
    frame(0.25f);
    runner->startCoroutine(
        AnimationHelper::AnimateLocalEulerAngles(1, object->transform(), {0, 0, 0}, {0, 0, 720}));
    frame(0.25f);  // v = 0.5: 360 degrees, a whole turn rather than none
    frame(0.125f); // v = 0.625: 450 degrees, read back as 90
    EXPECT_NEAR(object->transform().localEulerAngles().z, 90, 1e-2);
}

TEST_F(TweenTest, aShakeMovesOnlyInTheScreenPlaneAndSettlesBackOnItsStart) {
    const Vec3 startPos(1, 1, 1);
    object->transform().setLocalPosition(startPos);
    frame(1.0f / 60);
    start(AnimationHelper::ShakeLocalPosition(0.5f, object->transform(), startPos));
    float largestOffset = 0;
    // Thirty frames cover the half second of shaking but not the way back, so the tween must still
    // be running after the loop. The lower bound on the offset rules out a shake that never moves;
    // the upper one limits each axis to 0.2, with a little room for rounding.
    for (int i = 0; i < 30; ++i) {
        frame(1.0f / 60);
        const Vec3 offset = object->transform().localPosition() - startPos;
        EXPECT_EQ(offset.z, 0);
        largestOffset = std::max(largestOffset, std::max(std::abs(offset.x), std::abs(offset.y)));
    }
    EXPECT_GT(largestOffset, 0.05f);
    EXPECT_LE(largestOffset, 0.2f + 1e-5f);
    EXPECT_EQ(finished, 0);
    // Three frames make up the 0.05 seconds, and the others leave room for the closing step.
    frames(6, 1.0f / 60); // the 0.05-second return
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(object->transform().localPosition(), startPos);
}

// The start and two frames of 0.1 bring x to 3. The object owns the runner, so deactivating it
// halts the routine there, and the two further seconds change nothing. The callback is not called
// either, so code that waits for one must not rely on it once the owner can be deactivated.
TEST_F(TweenTest, deactivatingTheOwnerStopsATweenWhereItIsWithoutApplyingTheEnd) {
    frame(0.1f);
    start(AnimationHelper::AnimateLocalPosition(1, object->transform(), {0, 0, 0}, {10, 0, 0}));
    frames(2, 0.1f);
    const Vec3 stoppedAt = object->transform().localPosition();
    EXPECT_NEAR(stoppedAt.x, 3, 1e-4);
    object->setActive(false);
    frames(20, 0.1f);
    EXPECT_EQ(object->transform().localPosition(), stoppedAt);
    EXPECT_EQ(finished, 0);
}

// Here the target is a different object from the one that hosts the routine, so the routine
// outlives it. Ten frames of 0.1 exceed the tween's half second, and the callback still comes,
// unlike when the owner is deactivated.
TEST_F(TweenTest, aTweenWhoseTargetIsDestroyedRunsOutWithoutTouchingIt) {
    engine::GameObject& target = engine::GameObject::create("Doomed");
    frame(0.1f);
    start(AnimationHelper::AnimateLocalPosition(0.5f, target.transform(), {0, 0, 0}, {1, 0, 0}));
    engine::Destroy(&target);
    frames(10, 0.1f);
    EXPECT_EQ(finished, 1);
}

// --- Combinators ----------------------------------------------------------------------------------

TEST_F(TweenTest, runWithCallBackCallsBackOnceAfterTheInnerRoutinesLastStep) {
    // Values and the callback's "done" go into the same list, so the comparison fixes their order
    // as well as their number. Half a second in quarter steps gives 0.5 at the start, then 1, the
    // step held at 1 and the closing 1, followed by "done" once, although more frames run
    // afterwards.
    std::vector<std::string> events;
    frame(0.25f);
    runner->startCoroutine(AnimationHelper::RunWithCallBack(
        AnimationHelper::Animate(0.5f, [&events](float v) { events.push_back(std::to_string(v)); }),
        [&events] { events.push_back("done"); }));
    frames(10, 0.25f);
    const std::vector<std::string> expected{std::to_string(0.5f), std::to_string(1.0f), std::to_string(1.0f),
                                            std::to_string(1.0f), "done"};
    EXPECT_EQ(events, expected);
}

// No frame is ticked here: with nothing to wait for, the callback has already run when the start
// returns. Callers may therefore be called back before their own next line.
TEST_F(TweenTest, animateParallelOverNoRoutinesEndsOnItsFirstResume) {
    start(AnimationHelper::AnimateParallel(*runner, std::vector<Routine>{}));
    EXPECT_EQ(finished, 1);
}

// The runner is passed in because it hosts the inner routines. The first quarter second is half of
// the shorter tween, so x is 0.5, and a quarter of the longer one, so y is a quarter of 2, again
// 0.5.
TEST_F(TweenTest, animateParallelRunsItsRoutinesSideBySideAndEndsWithTheLongest) {
    engine::GameObject& other = engine::GameObject::create("Other");
    frame(0.25f);
    start(AnimationHelper::AnimateParallel(
        *runner, AnimationHelper::AnimateLocalPosition(0.5f, object->transform(), {0, 0, 0}, {1, 0, 0}),
        AnimationHelper::AnimateLocalPosition(1, other.transform(), {0, 0, 0}, {0, 2, 0})));
    EXPECT_NEAR(object->transform().localPosition().x, 0.5f, 1e-5); // both began at once
    EXPECT_NEAR(other.transform().localPosition().y, 0.5f, 1e-5);
    // After these frames the shorter tween has closed while the longer one has only just reached
    // its end value and still has steps to go. The whole must not count as finished until that one
    // has closed too, which the next three frames allow for.
    frames(3, 0.25f);
    EXPECT_EQ(object->transform().localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(finished, 0);
    frames(3, 0.25f);
    EXPECT_EQ(other.transform().localPosition(), Vec3(0, 2, 0));
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace lanes
