/*
 * Checks hierarchy maths, reparenting, sibling order and above all the cached world poses of
 * transforms. The helpers rebuild a world pose from local values up the parent chain and compare
 * it with what each public getter returns, so an outdated cache shows up as a mismatch. Tests read
 * poses before a change to fill the caches, change something, then compare again. worldVersion()
 * serves as the witness for which transforms were affected: it must change below a modified
 * transform and stay put elsewhere.
 */
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "tests/engine/core/EngineFixture.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::EngineFixture;

namespace {

// The tolerance is absolute and applies to each component; Euler angles are compared with a wider
// one.
void expectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The world matrix computed afresh from the local values up the chain, to check the cached one.
Mat4 worldFromLocals(const Transform& transform) {
    // Translation times rotation times scale: a point is scaled first, then turned, then moved.
    const Mat4 local = glm::scale(glm::translate(Mat4(1.0f), transform.localPosition()) *
                                      glm::mat4_cast(transform.localRotation()),
                                  transform.localScale());
    // The parent's matrix goes on the left, so the local step acts first. The recursion ends at a
    // root, which has no parent.
    return transform.parent() ? worldFromLocals(*transform.parent()) * local : local;
}

// Multiplies quaternions only and ignores scale. An uneven scale above a turned child shears the
// world matrix, so a rotation could not be read back from it reliably.
Quat rotationFromLocals(const Transform& transform) {
    return transform.parent() ? rotationFromLocals(*transform.parent()) * transform.localRotation()
                              : transform.localRotation();
}

// Reads the pose through every route that could be served from a cache: matrix, position, point
// conversion both ways, rotation and forward. Calling it therefore also fills those caches for a
// later change.
void expectWorldUpToDate(const Transform& transform) {
    SCOPED_TRACE(transform.name());
    const Mat4 expected = worldFromLocals(transform);
    const Mat4 actual = transform.localToWorldMatrix();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(actual[column][row], expected[column][row], 1e-4f);
        }
    }
    // glm matrices are column-major, so column 3 holds the translation.
    expectVecNear(transform.position(), Vec3(expected[3]));
    expectVecNear(transform.transformPoint({1, 2, 3}), Vec3(expected * Vec4(1, 2, 3, 1)));
    // The expected matrix takes (-2, 1, 5) to world space and the transform must bring it back.
    // This needs a scale without zeros, since otherwise no inverse exists.
    expectVecNear(transform.inverseTransformPoint(Vec3(expected * Vec4(-2, 1, 5, 1))), {-2, 1, 5});
    EXPECT_LT(Rotation::angle(transform.rotation(), rotationFromLocals(transform)),
              0.1f); // degrees; acos near 1 is coarse
    expectVecNear(transform.forward(), rotationFromLocals(transform) * Vec3(0, 0, 1));
}

class Transforms : public EngineFixture {
protected:
    Transforms() {
        parent.setLocalPosition({1, 2, 3});
        parent.setLocalEulerAngles({0, 90, 0});
        parent.setLocalScale({2, 2, 2});
    }
    // Keep this order: members initialise as declared, and child needs parent. Both exist before
    // the constructor body runs, so the parent gets its pose with the child already attached.
    Transform& parent = GameObject::create("Parent").transform();
    Transform& child = GameObject::create("Child", &parent).transform();
};

TEST_F(Transforms, ChildrenStartAtTheParentsOriginWithIdentityLocalValues) {
    expectVecNear(child.localPosition(), {0, 0, 0});
    expectVecNear(child.localScale(), {1, 1, 1});
    expectVecNear(child.position(), {1, 2, 3});
    EXPECT_LT(Rotation::angle(child.rotation(), parent.rotation()), 1e-3f);
}

TEST_F(Transforms, WorldValuesComposeTranslationRotationAndScaleDownTheChain) {
    child.setLocalPosition({1, 0, 0});
    // Scaled to 2, then turned 90 degrees about y: +x becomes -z.
    expectVecNear(child.position(), {1, 2, 1});
    expectVecNear(child.forward(), {1, 0, 0});
    expectVecNear(child.right(), {0, 0, -1});
    expectVecNear(child.lossyScale(), {2, 2, 2});
    // (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by (1, 2, 3).
    expectVecNear(parent.transformPoint({0, 0, 1}), {3, 2, 3});
    expectVecNear(parent.inverseTransformPoint(parent.transformPoint({0.5f, -1, 4})), {0.5f, -1, 4});

    child.setPosition({5, 5, 5});
    expectVecNear(child.position(), {5, 5, 5});
    child.setEulerAngles({0, 45, 0});
    expectVecNear(child.eulerAngles(), {0, 45, 0}, 1e-3f);
    // The parent is turned by 90, so a world angle of 45 needs a local one of -45, which is
    // reported as 315.
    expectVecNear(child.localEulerAngles(), {0, 315, 0}, 1e-3f);
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalValuesAsAsked) {
    Transform& other = GameObject::create("Other").transform();
    other.setLocalPosition({-4, 0, 0});
    // An uneven scale makes the conversion visible: to keep a world scale of (2, 2, 2) the child's
    // local scale has to become (2, 0.5, 2).
    other.setLocalScale({1, 4, 1});
    child.setLocalPosition({1, 0, 0});
    child.setLocalEulerAngles({0, 0, 30});
    const Vec3 worldPosition = child.position();
    const Quat worldRotation = child.rotation();
    const Vec3 worldScale = child.lossyScale();

    child.setParent(&other, true);
    expectVecNear(child.position(), worldPosition);
    EXPECT_LT(Rotation::angle(child.rotation(), worldRotation), 1e-2f);
    expectVecNear(child.lossyScale(), worldScale);

    // The world position (1, 2, 1) seen from Other at (-4, 0, 0) with scale (1, 4, 1) is (5, 0.5,
    // 1). Passing false must carry these numbers over unchanged.
    const Vec3 localUnderOther = child.localPosition();
    child.setParent(&parent, false);
    expectVecNear(child.localPosition(), localUnderOther);
    child.setParent(nullptr, false);
    // Without a parent, local and world space are the same.
    expectVecNear(child.position(), child.localPosition());
    EXPECT_EQ(parent.childCount(), 0);
    EXPECT_EQ(child.root(), &child);
}

TEST_F(Transforms, RefuseToBecomeAChildOfTheirOwnDescendant) {
    LogCapture log;
    // Accepting this would close a loop, and a walk up the parents such as worldFromLocals would
    // never end. The call warns and leaves both links as they were.
    parent.setParent(&child);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "descendant"));
    EXPECT_TRUE(child.isChildOf(parent));
    EXPECT_FALSE(parent.isChildOf(child));
}

TEST_F(Transforms, SiblingOrderCanBeChanged) {
    Transform& second = GameObject::create("Second", &parent).transform();
    Transform& third = GameObject::create("Third", &parent).transform();
    auto names = [this] {
        std::string joined;
        for (Transform* t : parent.children()) {
            joined += t->name() + " ";
        }
        return joined;
    };
    EXPECT_EQ(names(), "Child Second Third ");
    third.setAsFirstSibling();
    EXPECT_EQ(names(), "Third Child Second ");
    third.setAsLastSibling();
    EXPECT_EQ(names(), "Child Second Third ");
    second.setSiblingIndex(0);
    EXPECT_EQ(names(), "Second Child Third ");
    EXPECT_EQ(third.getSiblingIndex(), 2);
    // An index past the end gives null instead of failing.
    EXPECT_EQ(parent.getChild(5), nullptr);

    Transform& root2 = GameObject::create("Root2").transform();
    // Roots have siblings as well: their order is that of the scene's list of root objects.
    root2.setAsFirstSibling();
    EXPECT_EQ(SceneManager::activeScene().rootGameObjects().front(), &root2.gameObject());
}

TEST_F(Transforms, AChildReadBeforeItsParentChangesFollowsEveryChangeOfTheParent) {
    child.setLocalPosition({1, 0, 2});
    Transform& grandchild = GameObject::create("Grandchild", &child).transform();
    grandchild.setLocalPosition({0, 3, 0});
    // Each entry goes through a different setter, local, world or relative. They run in sequence
    // on the same parent, so the uneven scale from the third one stays in force for those after
    // it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"move",
         [this] {
             parent.setLocalPosition({-3, 1, 4});
         }},
        {"turn",
         [this] {
             parent.setLocalEulerAngles({30, 0, 45});
         }},
        {"scale",
         [this] {
             parent.setLocalScale({1, 3, 0.5f});
         }},
        {"world move",
         [this] {
             parent.setPosition({7, 7, 7});
         }},
        {"world turn",
         [this] {
             parent.setRotation(Rotation::fromEuler({0, 0, 90}));
         }},
        {"translate",
         [this] {
             parent.translate({0, -2, 0});
         }},
        {"look",
         [this] {
             parent.lookAt({0, 0, 0});
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        expectWorldUpToDate(grandchild); // the caches are filled before the change
        change();
        expectWorldUpToDate(child);
        expectWorldUpToDate(grandchild);
        expectVecNear(child.lossyScale(), parent.lossyScale() * child.localScale());
    }
}

TEST_F(Transforms, DeepChainsRecomputeBelowTheChangeOnlyAndNeverServeAStaleValue) {
    // Ends up with eight transforms, each the parent of the next: index 3 is "Level 3", and index
    // 7, the last, is the leaf.
    std::vector<Transform*> chain = {&parent, &child};
    for (int depth = 2; depth < 8; ++depth) {
        Transform& next = GameObject::create("Level " + std::to_string(depth), chain.back()).transform();
        next.setLocalPosition({1, 0, 0});
        next.setLocalEulerAngles({0, 0, 10.0f * static_cast<float>(depth)});
        chain.push_back(&next);
    }
    Transform& leaf = *chain.back();
    Transform& middle = *chain[3];
    expectWorldUpToDate(leaf);

    // Only the changed transform and those below it get a new world pose.
    const std::uint64_t aboveVersion = chain[2]->worldVersion();
    // Both versions must be taken before the change, after the check above has read the whole
    // chain.
    const std::uint64_t leafVersion = leaf.worldVersion();
    // The levels below are turned about z, so this uneven scale also produces the sheared matrices
    // for which rotationFromLocals leaves scale out.
    middle.setLocalScale({1, 2, 1});
    EXPECT_EQ(chain[2]->worldVersion(), aboveVersion);
    EXPECT_NE(leaf.worldVersion(), leafVersion);
    expectWorldUpToDate(leaf);

    // The root changed twice, with only the middle read in between: the leaf sees the last change.
    parent.setLocalPosition({10, 0, 0});
    // Reads nothing below Level 3, so the next move of the root can meet caches that are current
    // down to there and outdated further on.
    expectWorldUpToDate(middle);
    parent.setLocalPosition({-10, 5, 0});
    for (const Transform* link : chain) {
        expectWorldUpToDate(*link);
    }

    // A change deep down leaves the ancestors' caches alone.
    const std::uint64_t rootVersion = parent.worldVersion();
    leaf.setLocalPosition({0, 0, 9});
    EXPECT_EQ(parent.worldVersion(), rootVersion);
    expectWorldUpToDate(leaf);
}

TEST_F(Transforms, ReparentedTransformsFollowTheirNewParentWithOrWithoutKeepingTheWorldPose) {
    Transform& grandchild = GameObject::create("Grandchild", &child).transform();
    grandchild.setLocalPosition({0, 1, 0});
    Transform& other = GameObject::create("Other").transform();
    other.setLocalPosition({-4, 0, 0});
    other.setLocalEulerAngles({0, 0, 90});
    child.setLocalPosition({1, 0, 0});

    for (const bool worldPositionStays : {true, false}) {
        SCOPED_TRACE(worldPositionStays ? "world pose kept" : "local values kept");
        // The first pass leaves the child under Other, so the second has to bring it back before
        // it can test the move again.
        child.setParent(&parent, false);
        const Vec3 worldBefore = grandchild.position(); // cached under the old parent
        child.setParent(&other, worldPositionStays);
        if (worldPositionStays) {
            // The grandchild was not reparented itself; it keeps its place only because its
            // parent's local values were converted.
            expectVecNear(grandchild.position(), worldBefore);
        } else {
            EXPECT_GT(glm::length(grandchild.position() - worldBefore), 1.0f);
        }
        expectWorldUpToDate(child);
        expectWorldUpToDate(grandchild);

        // The old parent no longer moves them; the new one does.
        const std::uint64_t version = grandchild.worldVersion();
        parent.setLocalPosition(parent.localPosition() + Vec3(5, 0, 0));
        // An unchanged version shows that the move of the old parent did not reach the grandchild,
        // which position checks alone would not tell from a needless recompute.
        EXPECT_EQ(grandchild.worldVersion(), version);
        other.setLocalPosition(other.localPosition() + Vec3(0, 5, 0));
        EXPECT_NE(grandchild.worldVersion(), version);
        expectWorldUpToDate(grandchild);
    }
}

TEST_F(Transforms, TheWorldVersionStaysWhileNothingAboveOrAtTheTransformChanges) {
    Transform& sibling = GameObject::create("Sibling", &parent).transform();
    const std::uint64_t version = child.worldVersion();
    EXPECT_EQ(child.worldVersion(), version);
    sibling.setLocalPosition({3, 3, 3});
    // Sibling order is no part of the pose, so reordering must not touch the version.
    child.setSiblingIndex(1);
    EXPECT_EQ(child.worldVersion(), version);
    child.setLocalPosition(child.localPosition()); // unchanged values change nothing
    EXPECT_EQ(child.worldVersion(), version);
    child.setLocalEulerAngles({0, 0, 5});
    EXPECT_NE(child.worldVersion(), version);
}

TEST_F(Transforms, LookAtTurnsForwardToTheTarget) {
    Transform& eye = GameObject::create("Eye").transform();
    eye.setPosition({0, 0, -10});
    // The target lies 10 units along +x at the same height, so forward becomes +x and up stays +y.
    eye.lookAt({10, 0, -10});
    expectVecNear(eye.forward(), {1, 0, 0});
    expectVecNear(eye.up(), {0, 1, 0});
}

} // namespace
