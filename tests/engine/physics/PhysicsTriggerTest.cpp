#include "PhysicsTestScene.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <utility>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PhysicsTrigger : public PhysicsTestScene {};

TEST_F(PhysicsTrigger, MovingThroughATriggerCallsBackOnceWhenTheOverlapBeginsAndAgainAfterLeaving) {
    GameObject& gate = box("Gate", {0, 1, 10}, {4, 2, 1}, true);
    TriggerRecorder& gateLog = recorderOn(gate);
    GameObject& runner = GameObject::create("Runner");
    runner.setTag("Character");
    auto& body = runner.addComponent<CapsuleCollider>();
    body.center = {0, 1, 0};
    TriggerRecorder& runnerLog = recorderOn(runner);

    const auto runTo = [&](float fromZ, float toZ) {
        const float step = fromZ < toZ ? 0.25f : -0.25f;
        for (float z = fromZ; step > 0 ? z <= toZ : z >= toZ; z += step) {
            runner.transform().setPosition({0, 0, z});
            Physics::simulateStep();
        }
    };
    runTo(0, 20);
    EXPECT_THAT(gateLog.entered, ElementsAre("Runner"));
    EXPECT_THAT(runnerLog.entered, ElementsAre("Gate"));

    runTo(20, 0);
    EXPECT_THAT(gateLog.entered, ElementsAre("Runner", "Runner"));
    EXPECT_EQ(Physics::overlapCount(), 0u);
}

// A trigger box at the origin and one other collider inside it, set up by each case.
struct SilentCase {
    const char* name;
    std::function<void(GameObject& trigger, GameObject& visitor)> arrange;
};

class PhysicsTriggerSilence : public PhysicsTestScene, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(PhysicsTriggerSilence, NoCallbackReachesEitherSide) {
    GameObject& trigger = box("Trigger", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& visitor = box("Visitor", {0.5f, 0, 0});
    TriggerRecorder& triggerLog = recorderOn(trigger);
    TriggerRecorder& visitorLog = recorderOn(visitor);
    GetParam().arrange(trigger, visitor);

    Physics::simulateStep();
    Physics::simulateStep();

    EXPECT_THAT(triggerLog.entered, IsEmpty());
    EXPECT_THAT(visitorLog.entered, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsTriggerSilence,
    ::testing::Values(
        SilentCase{
            "VisitorColliderDisabled",
            [](GameObject&, GameObject& visitor) { visitor.getComponent<Collider>()->setEnabled(false); }},
        SilentCase{
            "TriggerColliderDisabled",
            [](GameObject& trigger, GameObject&) { trigger.getComponent<Collider>()->setEnabled(false); }},
        SilentCase{"VisitorInactive", [](GameObject&, GameObject& visitor) { visitor.setActive(false); }},
        SilentCase{"VisitorUnderAnInactiveParent",
                   [](GameObject&, GameObject& visitor) {
                       GameObject& parent = GameObject::create("Parent");
                       visitor.transform().setParent(&parent.transform());
                       parent.setActive(false);
                   }},
        SilentCase{
            "NeitherIsATrigger",
            [](GameObject& trigger, GameObject&) { trigger.getComponent<Collider>()->isTrigger = false; }},
        SilentCase{"BothOnOneRigidbody",
                   [](GameObject& trigger, GameObject& visitor) {
                       trigger.addComponent<Rigidbody>();
                       visitor.transform().setParent(&trigger.transform());
                   }},
        SilentCase{"OnlyTouching",
                   [](GameObject&, GameObject& visitor) {
                       visitor.transform().setPosition({1.5f, 0, 0});
                   }},
        SilentCase{"VisitorAboutToBeDestroyed", [](GameObject&, GameObject& visitor) { Destroy(&visitor); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTrigger, TwoCollidersOfOneObjectNeverPair) {
    GameObject& object = box("Compound", {0, 0, 0}, {2, 2, 2}, true);
    object.addComponent<SphereCollider>();
    TriggerRecorder& log = recorderOn(object);
    Physics::simulateStep();
    EXPECT_THAT(log.entered, IsEmpty());
}

TEST_F(PhysicsTrigger, ACollisionThatStopsTakingPartBeginsAgainWhenItComesBack) {
    GameObject& trigger = box("Trigger", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& visitor = box("Visitor", {0, 0, 0});
    TriggerRecorder& log = recorderOn(trigger);
    Physics::simulateStep();
    visitor.getComponent<Collider>()->setEnabled(false);
    Physics::simulateStep();
    visitor.getComponent<Collider>()->setEnabled(true);
    Physics::simulateStep();
    visitor.setActive(false);
    Physics::simulateStep();
    visitor.setActive(true);
    Physics::simulateStep();
    EXPECT_THAT(log.entered, ElementsAre("Visitor", "Visitor", "Visitor"));
}

TEST_F(PhysicsTrigger, OnlyActiveAndEnabledComponentsHearTheOverlap) {
    GameObject& trigger = box("Trigger", {0, 0, 0}, {2, 2, 2}, true);
    box("Visitor", {0, 0, 0});
    TriggerRecorder& listening = recorderOn(trigger);
    TriggerRecorder& switchedOff = recorderOn(trigger);
    switchedOff.setEnabled(false);
    Physics::simulateStep();
    EXPECT_THAT(listening.entered, ElementsAre("Visitor"));
    EXPECT_THAT(switchedOff.entered, IsEmpty());
}

// Reacts to characters only and removes itself after the first, the way a wall's trigger does.
class CharacterGate : public Component {
public:
    int charactersSeen = 0;
    void onTriggerEnter(Collider& other) override {
        if (other.gameObject().compareTag("Character")) {
            ++charactersSeen;
            Destroy(this);
        }
    }
};

TEST_F(PhysicsTrigger, AReceiverFiltersByTagAndOneThatRemovedItselfHearsNoMore) {
    GameObject& trigger = box("Wall", {0, 0, 0}, {2, 2, 2}, true);
    auto& gate = trigger.addComponent<CharacterGate>();
    box("Tile", {0, -1, 0}, {2, 0.5f, 2});
    box("First", {0, 0, 0.2f}).setTag("Character");
    box("Second", {0, 0, -0.2f}).setTag("Character");
    Physics::simulateStep();
    EXPECT_EQ(gate.charactersSeen, 1);
}

TEST_F(PhysicsTrigger, TheObjectHoldingTheRigidbodyHearsItsChildColliders) {
    GameObject& character = GameObject::create("Character");
    character.addComponent<Rigidbody>();
    TriggerRecorder& bodyLog = recorderOn(character);
    GameObject& foot = box("Foot", {0, 0, 0}, {1, 1, 1}, false, &character.transform());
    TriggerRecorder& footLog = recorderOn(foot);
    box("Pickup", {0, 0, 0}, {1, 1, 1}, true);
    Physics::simulateStep();
    EXPECT_THAT(footLog.entered, ElementsAre("Pickup"));
    EXPECT_THAT(bodyLog.entered, ElementsAre("Pickup"));
}

// Moves its object into a trigger during the fixed update of the engine loop.
class FixedStepMover : public Component {
public:
    void fixedUpdate() override { transform().setPosition({0, 0, 0}); }
};

TEST_F(PhysicsTrigger, TheEngineLoopDetectsOverlapsRightAfterFixedUpdate) {
    EngineLoop::clearHooks();
    Physics::attachToEngineLoop();
    Time::reset();
    TriggerRecorder& log = recorderOn(box("Trigger", {0, 0, 0}, {2, 2, 2}, true));
    GameObject& mover = box("Mover", {0, 0, 50});
    mover.addComponent<FixedStepMover>();

    EngineLoop::tick(0); // starts the mover; fixed updates come after start
    EXPECT_THAT(log.entered, IsEmpty());
    EngineLoop::tick(3 * Time::FIXED_DELTA_TIME);

    EXPECT_THAT(log.entered, ElementsAre("Mover"));
    EngineLoop::clearHooks();
}

// Overlaps of every kind of shape and size: the sweep must find exactly the pairs that comparing
// every box with every other finds.
TEST_F(PhysicsTrigger, TheSweepFindsTheSameOverlapsAsComparingEveryPair) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> across(-30, 30);
    std::uniform_real_distribution<float> extent(0.1f, 6);
    std::bernoulli_distribution isTrigger(0.3);
    std::vector<Collider*> colliders;
    std::vector<TriggerRecorder*> recorders;
    for (int i = 0; i < 300; ++i) {
        GameObject& object = GameObject::create("Object" + std::to_string(i));
        object.transform().setPosition({across(random), across(random) * 0.2f, across(random) * 4});
        object.transform().setLocalEulerAngles({across(random) * 6, across(random) * 6, 0});
        Collider* collider = nullptr;
        if (i % 3 == 0) {
            auto& sphere = object.addComponent<SphereCollider>();
            sphere.radius = extent(random);
            collider = &sphere;
        } else {
            auto& shape = object.addComponent<BoxCollider>();
            shape.size = {extent(random), extent(random), extent(random)};
            collider = &shape;
        }
        collider->isTrigger = isTrigger(random);
        colliders.push_back(collider);
        recorders.push_back(&recorderOn(object));
    }
    std::size_t expected = 0;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        for (std::size_t j = i + 1; j < colliders.size(); ++j) {
            if ((colliders[i]->isTrigger || colliders[j]->isTrigger) &&
                colliders[i]->bounds().intersects(colliders[j]->bounds())) {
                ++expected;
            }
        }
    }
    ASSERT_GT(expected, 50u);

    Physics::simulateStep();

    EXPECT_EQ(Physics::overlapCount(), expected);
    std::size_t callbacks = 0;
    for (const TriggerRecorder* recorder : recorders) {
        callbacks += recorder->entered.size();
    }
    EXPECT_EQ(callbacks, 2 * expected);
}

} // namespace
} // namespace engine::test
