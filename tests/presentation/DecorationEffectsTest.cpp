/*
 * Builds small scenes and checks how decorative components change their own objects: turning,
 * timed removal, movement along curves, facing a target, and a shine that swells while it fades
 * in. A typical test creates an object, adds the component, sets its public fields and only then
 * lets time pass, through the fixture's frame stepping or through runFor, which converts seconds
 * to whole frames. Results are read back from the transform, the material or a Ref to the object.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "src/presentation/AnimateObject.h"
#include "src/presentation/CylinderShineEffect.h"
#include "src/presentation/DestroyAfterSeconds.h"
#include "src/presentation/LookAt.h"
#include "src/presentation/Rotate.h"
#include "tests/progression/SceneFixture.h"

#include <gtest/gtest.h>

namespace lanes::testing {
namespace {

constexpr float FRAME = 1.0f / 60;

class DecorationEffectsTest : public SceneFixture {
protected:
    // The added 0.5 rounds to the nearest frame, since the cast alone truncates: 0.9 seconds is
    // meant to be 54 frames, but a quotient just under 54 would give 53.
    static void runFor(float seconds) { frames(static_cast<int>(seconds / FRAME + 0.5f), FRAME); }
};

TEST_F(DecorationEffectsTest, RotateTurnsItsSpeedEveryFrameSoOneHundredTwentyDegreesASecondAtSixty) {
    engine::GameObject& spinner = engine::GameObject::create("Spinner");
    spinner.addComponent<Rotate>();
    frame(FRAME); // starts
    // Taken after the first frame, so the angles below cover only the frames that follow: 30
    // frames at 1/60 are half a second, or 60 degrees at two degrees a frame.
    const engine::Quat before = spinner.transform().localRotation();
    frames(30, FRAME);
    EXPECT_NEAR(engine::Rotation::angle(before, spinner.transform().localRotation()), 60, 0.1f);
    // These 15 frames also last half a second, yet add only 15 × 2 = 30 degrees, giving 90. A turn
    // scaled by elapsed time would have reached 120.
    frames(15, 1.0f / 30);
    EXPECT_NEAR(engine::Rotation::angle(before, spinner.transform().localRotation()), 90, 0.1f)
        << "the turn does not depend on the frame's length";
}

TEST_F(DecorationEffectsTest, DestroyAfterSecondsRemovesItsObjectOnTime) {
    engine::GameObject& shine = engine::GameObject::create("Shine");
    shine.addComponent<DestroyAfterSeconds>().secondsToDestroy = 1;
    // The Ref turns false once the object is gone, so the test can ask about it without touching
    // the `shine` reference after destruction.
    engine::Ref<engine::GameObject> alive(shine);
    runFor(0.9f);
    EXPECT_TRUE(alive);
    runFor(0.2f);
    EXPECT_FALSE(alive);
}

TEST_F(DecorationEffectsTest, ADisabledObjectDropsItsCountdownAndStays) {
    engine::GameObject& shine = engine::GameObject::create("Shine");
    shine.addComponent<DestroyAfterSeconds>().secondsToDestroy = 1;
    engine::Ref<engine::GameObject> alive(shine);
    runFor(0.5f);
    // The object is active for half a second before this and a full second after it is switched
    // back on. Its survival shows that the countdown neither resumes nor starts over on
    // reactivation.
    shine.setActive(false);
    runFor(1.0f);
    shine.setActive(true);
    runFor(1.0f);
    EXPECT_TRUE(alive);
}

TEST_F(DecorationEffectsTest, AnimateObjectFoldsTimeBackAndForth) {
    EXPECT_FLOAT_EQ(AnimateObject::pingPong(0.25, 1), 0.25f);
    EXPECT_FLOAT_EQ(AnimateObject::pingPong(1.25, 1), 0.75f);
    // The second argument is the length of one sweep: 2.5 / 2 is 1.25 sweeps, and the quarter past
    // the end folds back to 0.75.
    EXPECT_FLOAT_EQ(AnimateObject::pingPong(2.5, 2), 0.75f);
    EXPECT_FLOAT_EQ(AnimateObject::pingPong(3, 1), 1);
}

TEST_F(DecorationEffectsTest, AnimateObjectMovesFromItsStartAlongTheCurvesOnlyWhenStarted) {
    engine::GameObject& sign = engine::GameObject::create("Sign");
    sign.transform().setLocalPosition({1, 2, 3});
    auto& animate = sign.addComponent<AnimateObject>();
    // Only y has a curve, rising from 0 to 2 over one unit of time. The empty x curve must leave x
    // at its starting 1.
    animate.setPositionCurves({}, engine::AnimationCurve::linear(0, 0, 1, 2), {});
    frame(FRAME);
    runFor(0.5f);
    EXPECT_EQ(sign.transform().localPosition(), engine::Vec3(1, 2, 3)) << "not started yet";
    animate.startAnimation(1);
    frame(FRAME);
    // The phase comes from the engine's clock, not from the moment startAnimation was called, so
    // the half second waited beforehand already counts.
    const float t = AnimateObject::pingPong(engine::Time::time(), 1);
    EXPECT_NEAR(sign.transform().localPosition().y, 2 + 2 * t, 1e-4f);
    EXPECT_FLOAT_EQ(sign.transform().localPosition().x, 1);
    EXPECT_FALSE(animate.animateRotation) << "no rotation curve has keys";
    animate.stopAnimation();
    // Stopping freezes the object where it is and doesn't send it back to its start.
    const engine::Vec3 stopped = sign.transform().localPosition();
    runFor(0.3f);
    EXPECT_EQ(sign.transform().localPosition(), stopped);
}

TEST_F(DecorationEffectsTest, LookAtTurnsTheChosenSideTowardsTheTarget) {
    engine::GameObject& target = engine::GameObject::create("Target");
    target.transform().setPosition({0, 0, -10});
    engine::GameObject& sign = engine::GameObject::create("Sign");
    sign.transform().setPosition({5, 0, 0});
    auto& look = sign.addComponent<LookAt>();
    look.target = &target.transform();
    look.lookAtDirection = {0, 0, -1};
    frame(FRAME);
    const engine::Vec3 facing = sign.transform().transformDirection({0, 0, -1});
    const engine::Vec3 towards = glm::normalize(target.transform().position() - sign.transform().position());
    // Two unit vectors have a dot product of 1 only when they point the same way. Unturned, the
    // sign would score about 0.894 here, far outside the tolerance.
    EXPECT_NEAR(glm::dot(facing, towards), 1, 1e-4f);
}

TEST_F(DecorationEffectsTest, LookAtWithoutAnyTargetLeavesItsObjectAlone) {
    engine::GameObject& sign = engine::GameObject::create("Sign");
    // The object starts off turned, so a component that reset the rotation to identity would be
    // caught too.
    sign.transform().setLocalRotation(engine::Rotation::fromEuler({0, 30, 0}));
    sign.addComponent<LookAt>();
    frames(3, FRAME);
    EXPECT_NEAR(
        engine::Rotation::angle(sign.transform().localRotation(), engine::Rotation::fromEuler({0, 30, 0})), 0,
        1e-3f);
}

TEST_F(DecorationEffectsTest, TheShineFadesInWhileItSwellsFromFourFifthsToOneAndAHalf) {
    engine::GameObject& shineObject = engine::GameObject::create("Shine");
    shineObject.transform().setLocalScale(engine::Vec3(2));
    auto& sprite = shineObject.addComponent<engine::SpriteRenderer>();
    sprite.setSharedMaterial(
        engine::Material::create("Glow", engine::ShaderKind::Additive, {1, 0.9f, 0.5f, 0.8f}));
    auto& shine = shineObject.addComponent<CylinderShineEffect>();
    shine.spriteRenderer = &sprite;
    shine.scaleAppearCurve = engine::AnimationCurve::linear();
    shine.colorAppearCurve = engine::AnimationCurve::linear();
    shine.Appear();
    // No frame has run yet: Appear itself applies the start of the curves, which is 2 × 0.8 = 1.6
    // for the scale and zero alpha.
    EXPECT_NEAR(shineObject.transform().localScale().x, 1.6f, 1e-4f);
    EXPECT_NEAR(sprite.sharedMaterial()->color().a, 0, 1e-4f);
    runFor(0.4f);
    // Half of the material's own alpha of 0.8, so the linear fade lasts about 0.8 seconds. The
    // later 0.5 seconds carry it past its end, where the scale is 2 × 1.5 = 3.
    EXPECT_NEAR(sprite.sharedMaterial()->color().a, 0.4f, 0.03f);
    runFor(0.5f);
    EXPECT_NEAR(shineObject.transform().localScale().x, 3, 1e-4f);
    EXPECT_NEAR(sprite.sharedMaterial()->color().a, 0.8f, 1e-4f);
    EXPECT_NEAR(sprite.sharedMaterial()->color().r, 1, 1e-4f);
}

} // namespace
} // namespace lanes::testing
