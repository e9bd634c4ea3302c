#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "tests/engine/core/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::EngineFixture;

namespace {

void expectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class Transforms : public EngineFixture {
protected:
    Transforms() {
        parent.setLocalPosition({1, 2, 3});
        parent.setLocalEulerAngles({0, 90, 0});
        parent.setLocalScale({2, 2, 2});
    }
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
    expectVecNear(parent.transformPoint({0, 0, 1}), {3, 2, 3});
    expectVecNear(parent.inverseTransformPoint(parent.transformPoint({0.5f, -1, 4})), {0.5f, -1, 4});

    child.setPosition({5, 5, 5});
    expectVecNear(child.position(), {5, 5, 5});
    child.setEulerAngles({0, 45, 0});
    expectVecNear(child.eulerAngles(), {0, 45, 0}, 1e-3f);
    expectVecNear(child.localEulerAngles(), {0, 315, 0}, 1e-3f);
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalValuesAsAsked) {
    Transform& other = GameObject::create("Other").transform();
    other.setLocalPosition({-4, 0, 0});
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

    const Vec3 localUnderOther = child.localPosition();
    child.setParent(&parent, false);
    expectVecNear(child.localPosition(), localUnderOther);
    child.setParent(nullptr, false);
    expectVecNear(child.position(), child.localPosition());
    EXPECT_EQ(parent.childCount(), 0);
    EXPECT_EQ(child.root(), &child);
}

TEST_F(Transforms, RefuseToBecomeAChildOfTheirOwnDescendant) {
    LogCapture log;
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
    EXPECT_EQ(parent.getChild(5), nullptr);

    Transform& root2 = GameObject::create("Root2").transform();
    root2.setAsFirstSibling();
    EXPECT_EQ(SceneManager::activeScene().rootGameObjects().front(), &root2.gameObject());
}

TEST_F(Transforms, LookAtTurnsForwardToTheTarget) {
    Transform& eye = GameObject::create("Eye").transform();
    eye.setPosition({0, 0, -10});
    eye.lookAt({10, 0, -10});
    expectVecNear(eye.forward(), {1, 0, 0});
    expectVecNear(eye.up(), {0, 1, 0});
}

} // namespace
