/*
 * Checks when component callbacks run, by letting components write into one shared journal and
 * comparing its exact order. A component added to an active object gets awake and onEnable inside
 * the adding call, while start and the per-frame callbacks wait for a tick. An inactive parent,
 * the enabled flag and passiveness each hold back a different part of this. Tests clear the
 * journal between phases so that an expectation covers only the step before it.
 */
#include "tests/engine/core/EngineFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using engine::testing::EngineFixture;
using engine::testing::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Journal = std::vector<std::string>;

class ComponentLifecycle : public EngineFixture {
protected:
    // Components keep a reference to this. The teardown resets the engine while the fixture's
    // members still exist, so callbacks fired during that reset can still write here.
    Journal journal;
};

TEST_F(ComponentLifecycle, CallbacksFollowTheFrameOrder) {
    GameObject& object = GameObject::create("A");
    object.addComponent<Recorder>(journal, true);
    EXPECT_THAT(journal, ElementsAre("A:awake", "A:onEnable"));
    journal.clear();
    // 0.02 s frames: exactly one fixed step each; a component's first fixed step follows its start.
    tick(2, Time::FIXED_DELTA_TIME);
    EXPECT_THAT(journal, ElementsAre("A:start", "A:update", "A:lateUpdate", "A:fixedUpdate", "A:update",
                                     "A:lateUpdate"));
}

// Adds a recorder to another object from inside its own update.
class Spawner : public Component {
public:
    Spawner(Journal& log, GameObject& spawnFor) : journal(log), target(spawnFor) {}
    void update() override {
        // Without the flag each update would add another recorder. The journal entry is written
        // after addComponent, so its place proves that awake and onEnable ran inside that call.
        if (!spawned) {
            spawned = true;
            target.addComponent<Recorder>(journal);
            journal.push_back("spawned");
        }
    }

private:
    Journal& journal;
    GameObject& target;
    bool spawned = false;
};

TEST_F(ComponentLifecycle, ComponentsAddedDuringUpdateWakeAtOnceAndStartNextFrame) {
    GameObject& target = GameObject::create("B");
    GameObject::create("Spawner").addComponent<Spawner>(journal, target);
    tick();
    // No lateUpdate either: nothing per frame runs before start.
    EXPECT_THAT(journal, ElementsAre("B:awake", "B:onEnable", "spawned"));
    journal.clear();
    tick();
    EXPECT_THAT(journal, ElementsAre("B:start", "B:update", "B:lateUpdate"));
}

TEST_F(ComponentLifecycle, ComponentsOfInactiveObjectsWaitUntilTheirObjectIsActive) {
    GameObject& parent = GameObject::create("Parent");
    parent.setActive(false);
    GameObject& child = GameObject::create("Child", &parent.transform());
    // Adding a component under an inactive parent calls nothing, not even awake. The child's own
    // flag stays true, which is why activating the parent is enough to wake it later.
    Recorder& recorder = child.addComponent<Recorder>(journal);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(recorder.isActiveAndEnabled());
    tick();
    EXPECT_THAT(journal, IsEmpty());

    parent.setActive(true);
    EXPECT_THAT(journal, ElementsAre("Child:awake", "Child:onEnable"));
    tick();
    parent.setActive(false);
    tick();
    parent.setActive(true);
    tick();
    // awake and start appear once although the object is activated twice: the second activation
    // brings onEnable and then goes straight on to update. The tick in between, with the parent
    // inactive, adds nothing.
    EXPECT_THAT(journal, ElementsAre("Child:awake", "Child:onEnable", "Child:start", "Child:update",
                                     "Child:lateUpdate", "Child:onDisable", "Child:onEnable", "Child:update",
                                     "Child:lateUpdate"));
}

TEST_F(ComponentLifecycle, DisabledComponentsAwakeButWaitForEnablingToStart) {
    GameObject& object = GameObject::create("A");
    object.setActive(false);
    Recorder& recorder = object.addComponent<Recorder>(journal);
    // Disabled before its object is first active, so activation brings awake alone; onEnable and
    // start must wait for setEnabled.
    recorder.setEnabled(false);
    object.setActive(true);
    tick();
    EXPECT_THAT(journal, ElementsAre("A:awake"));
    journal.clear();

    recorder.setEnabled(true);
    tick();
    recorder.setEnabled(false);
    recorder.setEnabled(false); // no second onDisable
    tick();
    EXPECT_THAT(journal, ElementsAre("A:onEnable", "A:start", "A:update", "A:lateUpdate", "A:onDisable"));
}

TEST_F(ComponentLifecycle, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    GameObject& hidden = GameObject::create("Hidden");
    hidden.setActive(false);
    GameObject& object = GameObject::create("A");
    object.addComponent<Recorder>(journal);
    // Drops the awake and onEnable of the adding. No tick follows, so the two callbacks expected
    // below come from the setParent calls themselves.
    journal.clear();
    object.transform().setParent(&hidden.transform());
    EXPECT_FALSE(object.activeInHierarchy());
    object.transform().setParent(nullptr);
    EXPECT_TRUE(object.activeInHierarchy());
    EXPECT_THAT(journal, ElementsAre("A:onDisable", "A:onEnable"));
}

// A passive data component: never in the per-frame lists, but findable.
class Marker : public Component {
public:
    // This answer keeps the component out of the frame steps. The override of update is there only
    // to show a call that should not happen.
    bool isPassive() const override { return true; }
    void update() override { ++updates; }
    int updates = 0;
};

TEST_F(ComponentLifecycle, PassiveComponentsGetNoFrameCallbacksButAreFound) {
    GameObject& object = GameObject::create("A");
    Marker& marker = object.addComponent<Marker>();
    tick(3);
    EXPECT_EQ(marker.updates, 0);
    EXPECT_EQ(GameObject::findObjectOfType<Marker>(), &marker);
    EXPECT_EQ(object.getComponent<Marker>(), &marker);
    // findObjectOfType passes over inactive objects, so the marker is no longer found although it
    // still exists.
    object.setActive(false);
    EXPECT_EQ(GameObject::findObjectOfType<Marker>(), nullptr);
}

// Callbacks that a scene's step lists must find although the class itself declares none, or
// declares one out of reach.
class WritesInUpdate : public Component {
public:
    explicit WritesInUpdate(Journal& log) : journal(log) {}
    void update() override { journal.push_back(name() + ":update"); }

protected:
    Journal& journal;
};

class InheritsItsUpdate : public WritesInUpdate {
public:
    using WritesInUpdate::WritesInUpdate;
};

class LateUpdatesInPrivate : public Component {
public:
    explicit LateUpdatesInPrivate(Journal& log) : journal(log) {}

private:
    // Access is checked where a function is named, not when a virtual call is dispatched, so a
    // call through the base class reaches this override, while code outside the class cannot name
    // it.
    void lateUpdate() override { journal.push_back(name() + ":lateUpdate"); }
    Journal& journal;
};

TEST_F(ComponentLifecycle, CallbacksInheritedOrPrivateRunInTheirSteps) {
    GameObject::create("Inherited").addComponent<InheritsItsUpdate>(journal);
    GameObject::create("Private").addComponent<LateUpdatesInPrivate>(journal);
    GameObject::create("Recorder").addComponent<Recorder>(journal);
    journal.clear();
    tick(2);
    // Within a step the components run in the order they were added, and all updates come before
    // the first lateUpdate. Only the recorder notes its start, so that entry stands alone.
    EXPECT_THAT(journal, ElementsAre("Recorder:start", "Inherited:update", "Recorder:update",
                                     "Private:lateUpdate", "Recorder:lateUpdate", "Inherited:update",
                                     "Recorder:update", "Private:lateUpdate", "Recorder:lateUpdate"));
}

} // namespace
