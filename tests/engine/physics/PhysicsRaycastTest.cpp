/*
 * Casts rays at colliders and checks which one is hit, where, and with what surface normal. The
 * table covers single shapes: each case builds its object in a fresh scene, then one ray is cast
 * and compared with a distance worked out by hand. The remaining tests use several objects or
 * change one between casts, covering nearest hits, reach, layers, disabled objects and triggers.
 * No physics step is run here, so each cast has to work from the scene as it stands.
 */
#include "PhysicsTestScene.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <functional>

namespace engine::test {
namespace {

constexpr float TOLERANCE = 1e-4f;
const Vec3 DOWN{0, -1, 0};

void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE);
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE);
    EXPECT_NEAR(actual.z, expected.z, TOLERANCE);
}

// One shape in a scene of its own and a ray at it.
struct RayCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Runs inside the test, after the scene has been reset, and must name the object with the
    // collider "Shape".
    std::function<void()> build;
    Vec3 origin;
    Vec3 direction;
    std::optional<float> distance; // nothing: the ray misses
    // Not looked at when the ray is expected to miss.
    Vec3 normal;
};

class PhysicsRaycastShapes : public PhysicsTestScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRaycastShapes, HitsWhereTheRayEntersTheShape) {
    const RayCase& ray = GetParam();
    // The shape has to exist before the cast. It is built here and not in the table, because the
    // reset in SetUp would clear away anything made earlier.
    ray.build();
    const auto hit = Physics::raycast(ray.origin, ray.direction);
    if (!ray.distance) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    // Stops the test here on a miss, since the lines below read through the optional.
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, *ray.distance, TOLERANCE);
    expectNear(hit->point, ray.origin + glm::normalize(ray.direction) * *ray.distance);
    expectNear(hit->normal, ray.normal);
    EXPECT_EQ(hit->collider->gameObject().name(), "Shape");
}

// A tile 2 wide and 0.5 thick tilted by 30 degrees about z: its top face rises to the left.
void tiltedTile() {
    GameObject& tile = box("Shape", {0, 0, 0}, {2, 0.5f, 2});
    tile.transform().setLocalEulerAngles({0, 0, 30});
}

// A 2x2x2 box turned 45 degrees about y: a diamond seen from above, its corners on the axes.
void diamond() {
    box("Shape", {0, 0, 0}, {2, 2, 2}).transform().setLocalEulerAngles({0, 45, 0});
}

// These three constants are set up in the order they are written, and the last one uses the two
// before it, so the order must stay.
const float SIN30 = 0.5f;
const float COS30 = std::sqrt(3.0f) / 2;
// Where a vertical ray at x = 0.5 meets the tilted tile's top face: the plane through the
// face centre (-0.25 sin30, 0.25 cos30) with normal (-sin30, cos30).
const float TILTED_TOP_Y = 0.25f * COS30 + (0.5f + 0.25f * SIN30) * SIN30 / COS30;

// The diamond's corners lie at sqrt(2), about 1.414. At z = 0.2 its side is met at x = -1.214,
// 3.786 from the start. The point (1.2, 1.2) is inside the world box but outside the diamond,
// since 1.2 + 1.2 exceeds 1.414. In the same way (1.8, 1.8) is inside the box around the cylinder
// but about 2.55 from its axis, beyond the radius of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsRaycastShapes,
    ::testing::Values(
        RayCase{"TiltedBoxTopFaceNotItsWorldBox",
                tiltedTile,
                {0.5f, 5, 0},
                DOWN,
                5 - TILTED_TOP_Y,
                {-SIN30, COS30, 0}},
        RayCase{"TurnedBoxFaceFromTheSide",
                diamond,
                {-5, 0, 0.2f},
                {1, 0, 0},
                5 - (std::sqrt(2.0f) - 0.2f),
                glm::normalize(Vec3(-1, 0, 1))},
        RayCase{"TurnedBoxMissedInsideItsWorldBox", diamond, {1.2f, 5, 1.2f}, DOWN, std::nullopt, {}},
        RayCase{"BoxUnderAStretchedParent",
                [] {
                    GameObject& parent = GameObject::create("Parent");
                    // The unit box becomes 4 wide, so its near face is at x = -2, 8 from the ray's
                    // start. The distance must come back in world units and not in the box's own
                    // stretched space.
                    parent.transform().setLocalScale({4, 1, 1});
                    box("Shape", {0, 0, 0}, {1, 1, 1}, false, &parent.transform());
                },
                {-10, 0, 0},
                {1, 0, 0},
                8,
                {-1, 0, 0}},
        RayCase{"SphereFromAbove",
                [] {
                    GameObject& object = GameObject::create("Shape");
                    // The top of the sphere is at 1 + 2 = 3, so a ray from 10 travels 7.
                    object.transform().setPosition({0, 1, 0});
                    object.addComponent<SphereCollider>().radius = 2;
                },
                {0, 10, 0},
                DOWN,
                7,
                {0, 1, 0}},
        RayCase{"SphereMissed",
                [] { GameObject::create("Shape").addComponent<SphereCollider>().radius = 1; },
                {1.01f, 10, 0},
                DOWN,
                std::nullopt,
                {}},
        RayCase{"LyingCapsuleSide",
                [] {
                    GameObject& object = GameObject::create("Shape");
                    auto& capsule = object.addComponent<CapsuleCollider>();
                    // Direction 0 lays the capsule along x. The height of 6 includes both round
                    // ends, so the straight part runs from -2 to 2 and x = 1.5 meets it at y = 1.
                    capsule.direction = 0;
                    capsule.height = 6;
                    capsule.radius = 1;
                },
                {1.5f, 10, 0},
                DOWN,
                9,
                {0, 1, 0}},
        RayCase{"CapsuleEndCap",
                [] {
                    GameObject& object = GameObject::create("Shape");
                    auto& capsule = object.addComponent<CapsuleCollider>();
                    // The height includes the caps, so the top is at 4 / 2 = 2, and 10 - 2 = 8.
                    capsule.height = 4;
                    capsule.radius = 1;
                },
                {0, 10, 0},
                DOWN,
                8,
                {0, 1, 0}},
        RayCase{"CylinderFlatTopNearItsRim",
                [] {
                    GameObject& object = GameObject::create("Shape");
                    auto& cylinder = object.addComponent<CylinderCollider>();
                    // The flat top is at 0.5 and reaches out to 2, so x = 1.9 still meets it at
                    // full height.
                    cylinder.radius = 2;
                    cylinder.height = 1;
                },
                {1.9f, 10, 0},
                DOWN,
                9.5f,
                {0, 1, 0}},
        RayCase{"CylinderRoundSide",
                [] {
                    GameObject& object = GameObject::create("Shape");
                    auto& cylinder = object.addComponent<CylinderCollider>();
                    cylinder.radius = 2;
                    cylinder.height = 1;
                },
                {10, 0, 0},
                {-1, 0, 0},
                8,
                {1, 0, 0}},
        RayCase{"CylinderMissedAtTheCornerOfItsBox",
                [] { GameObject::create("Shape").addComponent<CylinderCollider>().radius = 2; },
                {1.8f, 10, 1.8f},
                DOWN,
                std::nullopt,
                {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class PhysicsRaycast : public PhysicsTestScene {};

// The ray starts at the capsule's centre, 1 above the ground's top face at y = 0. Without this
// rule a character looking for the ground under its feet would find itself.
TEST_F(PhysicsRaycast, ARayFromInsideABodyIgnoresItAndFindsTheGroundBelow) {
    box("Ground", {0, -0.25f, 0}, {2, 0.5f, 2});
    GameObject& character = GameObject::create("Character");
    character.transform().setPosition({0, 0, 0});
    auto& capsule = character.addComponent<CapsuleCollider>();
    capsule.center = {0, 1, 0};

    const auto hit = Physics::raycast(character.transform().position() + Vec3(0, 1, 0), DOWN);

    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), "Ground");
    EXPECT_NEAR(hit->distance, 1, TOLERANCE);
}

TEST_F(PhysicsRaycast, ARayFindsAColliderWhereItsParentLastMovedIt) {
    GameObject& holder = GameObject::create("Holder");
    box("Target", {0, -2, 0}, {1, 1, 1}, false, &holder.transform());
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, DOWN).has_value());

    // Only the parent moves, and nothing runs between the move and the next cast. The collider
    // must be gone from its old place and found at the new one, its top at -1.5.
    holder.transform().setPosition({10, 0, 0});
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, DOWN).has_value());
    const auto hit = Physics::raycast({10, 0, 0}, DOWN);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 1.5f, TOLERANCE);
}

TEST_F(PhysicsRaycast, TheNearestOfSeveralCollidersIsHit) {
    // The far box is made first, so taking the first collider found would give the wrong answer.
    // The one beside is higher than both but lies off the ray.
    box("Far", {0, -10, 0});
    box("Near", {0, -2, 0});
    box("Beside", {5, -1, 0});
    const auto hit = Physics::raycast({0, 0, 0}, DOWN);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name(), "Near");
}

TEST_F(PhysicsRaycast, FindsNothingBeyondItsReachOrOnAnExcludedCollider) {
    // The box's top face is at -4.5: a reach of 4 ends short of it and a reach of 5 gets there.
    GameObject& target = box("Target", {0, -5, 0});
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, DOWN, 4).has_value());
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, DOWN, 5).has_value());

    target.setLayer(Physics::IGNORE_RAYCAST_LAYER);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, DOWN).has_value());
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, DOWN, 10, Physics::ALL_LAYERS).has_value());

    // Each change is undone before the next one, so that every miss has a single cause.
    target.setLayer(0);
    target.getComponent<Collider>()->setEnabled(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, DOWN).has_value());

    target.getComponent<Collider>()->setEnabled(true);
    target.setActive(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, DOWN).has_value());
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, Vec3(0, 0, 0)).has_value());
}

TEST_F(PhysicsRaycast, TriggerVolumesArePassedThroughUnlessAskedFor) {
    // The water's surface at -0.75 comes well before the seabed's at -9.75, so skipping the
    // trigger is the only way to reach the seabed.
    box("Water", {0, -1, 0}, {20, 0.5f, 20}, true);
    box("Seabed", {0, -10, 0}, {20, 0.5f, 20});
    const auto solid = Physics::raycast({0, 0, 0}, DOWN);
    ASSERT_TRUE(solid.has_value());
    EXPECT_EQ(solid->collider->gameObject().name(), "Seabed");

    const auto any = Physics::raycast({0, 0, 0}, DOWN, 100, Physics::DEFAULT_RAYCAST_LAYERS,
                                      QueryTriggerInteraction::Collide);
    ASSERT_TRUE(any.has_value());
    EXPECT_EQ(any->collider->gameObject().name(), "Water");
}

} // namespace
} // namespace engine::test
