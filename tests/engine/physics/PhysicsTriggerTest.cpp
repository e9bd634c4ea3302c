/*
 * Checks which colliders a physics step reports as overlapping and who is told. A test places
 * objects, adds recorders that keep the names of what entered, runs Physics::simulateStep and
 * reads the recorders. Callbacks come when an overlap begins, not on each step it lasts, so
 * several tests run a number of steps and expect a single name. Two tables cover arrangements that
 * must stay silent and changes that must be noticed. The last two tests compare the sweep with a
 * plain check of every pair, in random scenes.
 */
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

    // Walks the runner along z in either direction, with one physics step per position. A stride
    // of 0.25 is exact in binary, so z lands on the end value without drift, and it is shorter
    // than the gate's depth of 1, so the gate cannot be jumped over.
    const auto runTo = [&](float fromZ, float toZ) {
        const float step = fromZ < toZ ? 0.25f : -0.25f;
        // The sign of the step picks the comparison, and both ends are included in the walk.
        for (float z = fromZ; step > 0 ? z <= toZ : z >= toZ; z += step) {
            runner.transform().setPosition({0, 0, z});
            Physics::simulateStep();
        }
    };
    runTo(0, 20);
    // The runner spends several steps inside the gate, yet each side hears of the other once.
    EXPECT_THAT(gateLog.entered, ElementsAre("Runner"));
    EXPECT_THAT(runnerLog.entered, ElementsAre("Gate"));

    // The overlap ended when the runner left, so coming back counts as a new one.
    runTo(20, 0);
    EXPECT_THAT(gateLog.entered, ElementsAre("Runner", "Runner"));
    EXPECT_EQ(Physics::overlapCount(), 0u);
}

// A trigger box at the origin and one other collider inside it, set up by each case.
struct SilentCase {
    const char* name;
    // Runs after the recorders are attached and before the first step, so no overlap has been seen
    // yet.
    std::function<void(GameObject& trigger, GameObject& visitor)> arrange;
};

class PhysicsTriggerSilence : public PhysicsTestScene, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(PhysicsTriggerSilence, NoCallbackReachesEitherSide) {
    // The trigger spans -1 to 1 and the visitor 0 to 1 along x. Left alone they would overlap, so
    // any silence comes from what the case changes.
    GameObject& trigger = box("Trigger", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& visitor = box("Visitor", {0.5f, 0, 0});
    TriggerRecorder& triggerLog = recorderOn(trigger);
    TriggerRecorder& visitorLog = recorderOn(visitor);
    GetParam().arrange(trigger, visitor);

    // The second step would show a callback that comes late.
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
                       // The parent stands at the origin, so the visitor stays where it was and
                       // only the parent's state can silence it.
                       visitor.transform().setParent(&parent.transform());
                       parent.setActive(false);
                   }},
        SilentCase{
            "NeitherIsATrigger",
            [](GameObject& trigger, GameObject&) { trigger.getComponent<Collider>()->isTrigger = false; }},
        SilentCase{"BothOnOneRigidbody",
                   [](GameObject& trigger, GameObject& visitor) {
                       // The visitor becomes a child of the object with the Rigidbody, so both
                       // colliders belong to one body, and a body does not trigger itself.
                       trigger.addComponent<Rigidbody>();
                       visitor.transform().setParent(&trigger.transform());
                   }},
        SilentCase{"OnlyTouching",
                   [](GameObject&, GameObject& visitor) {
                       // The visitor now starts at 1.5 - 0.5 = 1, exactly where the trigger ends.
                       // A shared face is not an overlap.
                       visitor.transform().setPosition({1.5f, 0, 0});
                   }},
        SilentCase{"VisitorAboutToBeDestroyed", [](GameObject&, GameObject& visitor) { Destroy(&visitor); }},
        SilentCase{"VisitorUnderAParentAboutToBeDestroyed",
                   [](GameObject&, GameObject& visitor) {
                       GameObject& parent = GameObject::create("Parent");
                       visitor.transform().setParent(&parent.transform());
                       // Destroying a parent must silence its children at once, even though the
                       // objects still exist during the steps that follow.
                       Destroy(&parent);
                   }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A trigger box at the origin and a visitor out of its reach, whose box is seen (and kept) by a
// first step; then one change of the visitor that brings it in, made by each case.
struct ReachingCase {
    const char* name;
    // Gets the visitor and its parent; a case changes just what it needs.
    std::function<void(GameObject& visitor, GameObject& holder)> change;
};

class PhysicsTriggerReach : public PhysicsTestScene, public ::testing::WithParamInterface<ReachingCase> {};

TEST_P(PhysicsTriggerReach, AColliderWhoseBoxWasSeenIsFoundAfterTheChangeThatBringsItIn) {
    GameObject& trigger = box("Trigger", {0, 0, 0}, {2, 2, 2}, true);
    TriggerRecorder& log = recorderOn(trigger);
    GameObject& holder = GameObject::create("Holder");
    // The visitor sits at its parent's position, 10 away along z, while the trigger ends at z = 1.
    holder.transform().setPosition({0, 0, 10});
    GameObject& visitor = GameObject::create("Visitor", &holder.transform());
    // Three small colliders share the visitor, so a case can alter the box, the sphere or the
    // capsule and leave the other two out of reach.
    visitor.addComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    visitor.addComponent<SphereCollider>().radius = 0.1f;
    auto& capsule = visitor.addComponent<CapsuleCollider>();
    capsule.radius = 0.1f;
    capsule.height = 0.2f;
    // This step sees the colliders at their far place. If their boxes are kept from here and not
    // renewed after the change, the next step misses the overlap.
    Physics::simulateStep();
    ASSERT_THAT(log.entered, IsEmpty());

    GetParam().change(visitor, holder);
    Physics::simulateStep();

    // Moving the parent brings in several of the visitor's colliders, and each may report, so the
    // name may appear more than once.
    EXPECT_THAT(log.entered, ::testing::Contains("Visitor"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsTriggerReach,
    ::testing::Values(ReachingCase{"ItsParentMoves",
                                   [](GameObject&, GameObject& holder) {
                                       holder.transform().setPosition({0, 0, 0.5f});
                                   }},
                      ReachingCase{"ItsParentGrows",
                                   [](GameObject&, GameObject& holder) {
                                       // The box becomes 0.2 * 200 = 40 deep and spans z from -10
                                       // to 30, across the trigger, without its centre moving.
                                       holder.transform().setLocalScale({1, 1, 200});
                                   }},
                      ReachingCase{"ItMovesToAnotherParent",
                                   [](GameObject& visitor, GameObject&) {
                                       GameObject& near = GameObject::create("Near");
                                       near.transform().setPosition({0.5f, 0, 0});
                                       // With false the visitor keeps its local offset, not its
                                       // world position, and so lands at the new parent's place
                                       // inside the trigger.
                                       visitor.transform().setParent(&near.transform(), false);
                                   }},
                      ReachingCase{"ABoxGrows",
                                   [](GameObject& visitor, GameObject&) {
                                       // Half of 25 is 12.5, so the box now reaches from z = 10
                                       // back to -2.5.
                                       visitor.getComponent<BoxCollider>()->size = {1, 1, 25};
                                   }},
                      ReachingCase{"ACentreMoves",
                                   [](GameObject& visitor, GameObject&) {
                                       // The centre is given in the object's own space: 10 - 10
                                       // puts the sphere at the origin.
                                       visitor.getComponent<SphereCollider>()->center = {0, 0, -10};
                                   }},
                      ReachingCase{"ASphereGrows",
                                   [](GameObject& visitor, GameObject&) {
                                       // Reaches back to 10 - 10.5 = -0.5, inside the trigger.
                                       visitor.getComponent<SphereCollider>()->radius = 10.5f;
                                   }},
                      ReachingCase{"ACapsuleLengthens",
                                   [](GameObject& visitor, GameObject&) {
                                       auto* capsule = visitor.getComponent<CapsuleCollider>();
                                       // Both changes are needed: direction 2 turns the capsule
                                       // along z, and only then does its length reach the trigger,
                                       // back to z = -2.5.
                                       capsule->direction = 2;
                                       capsule->height = 25;
                                   }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The box is a trigger and the sphere lies inside it, but they share an object, so the step must
// not pair them even without a Rigidbody.
TEST_F(PhysicsTrigger, TwoCollidersOfOneObjectNeverPair) {
    GameObject& object = box("Compound", {0, 0, 0}, {2, 2, 2}, true);
    object.addComponent<SphereCollider>();
    TriggerRecorder& log = recorderOn(object);
    Physics::simulateStep();
    EXPECT_THAT(log.entered, IsEmpty());
}

// The objects never move. The overlap exists in the first, third and fifth steps and is broken in
// between, once by disabling the collider and once by deactivating its object, which makes three
// beginnings.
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
    // Only this component is switched off. The collider and the other recorder on the same object
    // stay active.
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
            // Runs in the middle of a physics step that may have more overlaps to report, so those
            // must pass over this component from here on.
            Destroy(this);
        }
    }
};

TEST_F(PhysicsTrigger, AReceiverFiltersByTagAndOneThatRemovedItselfHearsNoMore) {
    GameObject& trigger = box("Wall", {0, 0, 0}, {2, 2, 2}, true);
    auto& gate = trigger.addComponent<CharacterGate>();
    // Spans y from -1.25 to -0.75 and so overlaps the wall as well. It has no tag, so it must
    // neither be counted nor use up the gate.
    box("Tile", {0, -1, 0}, {2, 0.5f, 2});
    // Both characters are inside the wall in the same step. The second must go unheard although
    // its overlap begins too, which leaves the count at 1.
    box("First", {0, 0, 0.2f}).setTag("Character");
    box("Second", {0, 0, -0.2f}).setTag("Character");
    Physics::simulateStep();
    EXPECT_EQ(gate.charactersSeen, 1);
}

// The collider belongs to the child and the Rigidbody to the parent. One overlap is expected to
// reach the recorders on both objects, once each.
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
    // Starts with no hooks in the loop, so the physics step attached next is the only one.
    EngineLoop::clearHooks();
    Physics::attachToEngineLoop();
    Time::reset();
    TriggerRecorder& log = recorderOn(box("Trigger", {0, 0, 0}, {2, 2, 2}, true));
    // Far outside the trigger, so an overlap can only come from the move made in the fixed update.
    GameObject& mover = box("Mover", {0, 0, 50});
    mover.addComponent<FixedStepMover>();

    EngineLoop::tick(0); // starts the mover; fixed updates come after start
    EXPECT_THAT(log.entered, IsEmpty());
    // Enough time for three fixed steps. The mover goes to the origin in each, but the overlap
    // begins only once, so its name is expected once.
    EngineLoop::tick(3 * Time::FIXED_DELTA_TIME);

    EXPECT_THAT(log.entered, ElementsAre("Mover"));
    // The fixture resets the scene and the physics world but not the loop's hooks, so they are
    // taken off here to keep them out of later tests.
    EngineLoop::clearHooks();
}

// Overlaps of every kind of shape and size: the sweep must find exactly the pairs that comparing
// every box with every other finds.
TEST_F(PhysicsTrigger, TheSweepFindsTheSameOverlapsAsComparingEveryPair) {
    // A fixed seed gives the same scene on each run of a build, so a failure can be repeated.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> across(-30, 30);
    std::uniform_real_distribution<float> extent(0.1f, 6);
    std::bernoulli_distribution isTrigger(0.3);
    std::vector<Collider*> colliders;
    std::vector<TriggerRecorder*> recorders;
    for (int i = 0; i < 300; ++i) {
        GameObject& object = GameObject::create("Object" + std::to_string(i));
        // Spreads the objects over 30 either way in x, 6 in y and 120 in z. Inside braces the
        // draws are made from left to right, so each axis gets the same draw every time.
        object.transform().setPosition({across(random), across(random) * 0.2f, across(random) * 4});
        object.transform().setLocalEulerAngles({across(random) * 6, across(random) * 6, 0});
        Collider* collider = nullptr;
        // Every third object gets a sphere and the rest get boxes, one collider each, so the count
        // below has no pairs within one object to leave out.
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
    // Counts each pair once by starting j after i. A pair needs at least one trigger, and the test
    // is on the world-aligned bounds, not on the exact shapes, so turned boxes can count without
    // touching.
    std::size_t expected = 0;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        for (std::size_t j = i + 1; j < colliders.size(); ++j) {
            if ((colliders[i]->isTrigger || colliders[j]->isTrigger) &&
                colliders[i]->bounds().intersects(colliders[j]->bounds())) {
                ++expected;
            }
        }
    }
    // With few or no overlaps, matching numbers would prove little.
    ASSERT_GT(expected, 50u);

    Physics::simulateStep();

    EXPECT_EQ(Physics::overlapCount(), expected);
    std::size_t callbacks = 0;
    for (const TriggerRecorder* recorder : recorders) {
        callbacks += recorder->entered.size();
    }
    // This is the first step, so every overlap is new, and each one tells the single recorder on
    // both of its objects.
    EXPECT_EQ(callbacks, 2 * expected);
}

// Step after step, colliders move, grow, sit out, come and go: each step the sweep must find
// exactly the pairs that comparing every participating box with every other finds.
TEST_F(PhysicsTrigger, TheSweepKeepsFindingTheSameOverlapsAsComparingEveryPairWhileCollidersChange) {
    std::mt19937 random(20240612);
    std::uniform_real_distribution<float> across(-20, 20);
    std::uniform_real_distribution<float> extent(0.2f, 4);
    // Serves both as an object's index and, modulo 5, as the kind of change; each kind gets 20 of
    // the 100 values.
    std::uniform_int_distribution<int> pick(0, 99);
    std::bernoulli_distribution isTrigger(0.3);
    GameObject& group = GameObject::create("Group");
    std::vector<GameObject*> objects;
    // Also used to refill a slot later on, so the index decides the parent again: every fourth
    // object hangs under the group. The order in which the arguments draw their numbers is up to
    // the compiler, which does no harm because the expected count is taken from the finished
    // objects.
    const auto makeObject = [&](int index) {
        Transform* parent = index % 4 == 0 ? &group.transform() : nullptr;
        return &box("Object" + std::to_string(index),
                    {across(random), across(random) * 0.2f, across(random) * 3},
                    {extent(random), extent(random), extent(random)}, isTrigger(random), parent);
    };
    for (int i = 0; i < 100; ++i) {
        objects.push_back(makeObject(i));
    }
    // Reads the objects afresh on each call and so follows replacements as well as changes.
    const auto expectedOverlaps = [&] {
        std::vector<const BoxCollider*> boxes;
        for (const GameObject* object : objects) {
            // Disabled colliders stay in the list of objects but must not be counted.
            if (object->getComponent<BoxCollider>()->participates()) {
                boxes.push_back(object->getComponent<BoxCollider>());
            }
        }
        std::size_t count = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // The condition adds 1 when it holds and 0 when it does not.
                count += (boxes[i]->isTrigger || boxes[j]->isTrigger) &&
                         boxes[i]->bounds().intersects(boxes[j]->bounds());
            }
        }
        return count;
    };

    for (int step = 0; step < 40; ++step) {
        // Adds the step number to any failure message inside the loop.
        SCOPED_TRACE(step);
        // The same object may be picked more than once, so changes can pile up before a single
        // step.
        for (int change = 0; change < 10; ++change) {
            GameObject* object = objects[static_cast<std::size_t>(pick(random))];
            switch (pick(random) % 5) {
            case 0:
                object->transform().translate({0, 0, across(random) * 0.3f});
                break;
            case 1:
                object->getComponent<BoxCollider>()->size = {extent(random), extent(random), extent(random)};
                break;
            case 2:
                // Toggles the collider, so one that sat out can come back in a later step.
                object->getComponent<BoxCollider>()->setEnabled(
                    !object->getComponent<BoxCollider>()->enabled());
                break;
            case 3:
                object->getComponent<BoxCollider>()->center = {0, 0, across(random) * 0.2f};
                break;
            default:
                object->transform().setLocalEulerAngles({0, across(random) * 4, 0});
                break;
            }
        }
        // Moves the children of the group without touching them, so their boxes must be found
        // again through the parent.
        group.transform().translate({across(random) * 0.1f, 0, across(random) * 0.5f});
        // Happens in steps 5, 15, 25 and 35.
        if (step % 10 == 5) {
            const int replaced = pick(random);
            // The old object is removed for good before its slot is refilled. The slot must get
            // the new pointer before the pairs are counted, since the old one no longer points to
            // an object.
            Destroy(objects[static_cast<std::size_t>(replaced)]);
            SceneManager::activeScene().processDestroyed();
            objects[static_cast<std::size_t>(replaced)] = makeObject(replaced);
        }
        Physics::simulateStep();
        // Compares the overlaps that exist now, not the ones that have just begun, so a pair kept
        // too long shows up as well as one that was missed.
        EXPECT_EQ(Physics::overlapCount(), expectedOverlaps());
    }
}

} // namespace
} // namespace engine::test
