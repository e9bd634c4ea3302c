/*
 * Drives a small scene frame by frame to check when objects and components die, how scene loads
 * replace them, and how lookups find them. Tests build a hierarchy, attach Recorders that write
 * their callbacks to the fixture's journal, run a frame with tick(), and compare the journal with
 * an exact order. Destroyer and Loader issue their requests from inside update(), where the engine
 * has to put the work off until the frame ends. SceneLoads adds two registered scenes and starts
 * its tests in the first. Journals are cleared after setup wherever only later callbacks matter.
 */
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "tests/engine/core/EngineFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using engine::testing::EngineFixture;
using engine::testing::Recorder;
using ::testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

// Destroys its target during update, noting what it still sees for the rest of the frame.
class Destroyer : public Component {
public:
    Destroyer(Journal& log, Ref<GameObject> victim) : journal(log), target(victim) {}
    void update() override {
        // Destroy only marks the object here. The Ref still resolves afterwards, so the entry
        // pushed below reads "target still there".
        Destroy(target.get());
        Destroy(target.get()); // a second request is harmless
        journal.push_back(target ? "target still there" : "target gone");
    }

private:
    Journal& journal;
    Ref<GameObject> target;
};

class Scenes : public EngineFixture {
protected:
    // Components write here through a reference, so callbacks from several objects land in one
    // sequence and their relative order can be checked.
    Journal journal;
};

TEST_F(Scenes, DestroyedObjectsGoAtTheEndOfTheFrameWithTheirChildren) {
    GameObject& parent = GameObject::create("Parent");
    GameObject& child = GameObject::create("Child", &parent.transform());
    parent.addComponent<Recorder>(journal);
    Ref<Recorder> childRecorder = child.addComponent<Recorder>(journal);
    Ref<GameObject> parentRef = parent;
    // Runs the recorders' first-frame callbacks now; the clear() below drops them, so the expected
    // list starts with a plain update.
    tick();
    GameObject::create("Destroyer").addComponent<Destroyer>(journal, parentRef);
    journal.clear();
    tick();

    EXPECT_FALSE(parentRef);
    // The child was never passed to Destroy. Its recorder's Ref turns null because the child goes
    // down with its parent.
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(childRecorder.get(), nullptr);
    // The one object left is the one carrying the Destroyer, which is also a root.
    EXPECT_EQ(SceneManager::activeScene().objectCount(), 1u);
    EXPECT_EQ(SceneManager::activeScene().rootGameObjects().size(), 1u);
    // The Destroyer was created last, so both recorders update before it runs. The doomed objects
    // still get lateUpdate in the same frame. Teardown then finishes the parent, onDisable before
    // onDestroy, before it turns to the child.
    EXPECT_THAT(journal, ElementsAre("Parent:update", "Child:update", "target still there",
                                     "Parent:lateUpdate", "Child:lateUpdate", "Parent:onDisable",
                                     "Parent:onDestroy", "Child:onDisable", "Child:onDestroy"));
}

TEST_F(Scenes, DestroyingAChildDetachesItFromItsParent) {
    GameObject& parent = GameObject::create("Parent");
    GameObject& first = GameObject::create("First", &parent.transform());
    GameObject::create("Second", &parent.transform());
    Destroy(&first);
    EXPECT_TRUE(first.isDestroyPending());
    // Until the tick, the pending child still counts: 2 now, 1 afterwards.
    EXPECT_EQ(parent.transform().childCount(), 2);
    tick();
    // Has to be fatal: with no children left, getChild(0) would give null and the next line would
    // dereference it.
    ASSERT_EQ(parent.transform().childCount(), 1);
    EXPECT_EQ(parent.transform().getChild(0)->name(), "Second");
}

TEST_F(Scenes, DestroyedComponentsLeaveTheirObjectInPlace) {
    GameObject& object = GameObject::create("A");
    Ref<Recorder> recorder = object.addComponent<Recorder>(journal);
    tick();
    journal.clear();
    // Destroying a component is deferred like destroying an object, so the recorder still gets
    // this frame's update and lateUpdate before its onDisable and onDestroy.
    Destroy(recorder.get());
    tick();
    EXPECT_FALSE(recorder);
    EXPECT_EQ(object.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(object.components().size(), 1u); // the transform
    EXPECT_THAT(journal, ElementsAre("A:update", "A:lateUpdate", "A:onDisable", "A:onDestroy"));
}

// The request is refused with a warning that names the object. The count is read after a tick,
// since a wrongly accepted request would show only at the frame's end.
TEST_F(Scenes, TransformsCannotBeDestroyedAlone) {
    LogCapture log;
    GameObject& object = GameObject::create("A");
    Destroy(&object.transform());
    tick();
    EXPECT_EQ(SceneManager::activeScene().objectCount(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"A\""));
}

TEST_F(Scenes, ObjectsThatNeverWokeAreDestroyedWithoutCallbacks) {
    GameObject& object = GameObject::create("A");
    // Must precede addComponent: the recorder then joins an inactive object and never wakes, so
    // its removal owes no onDisable or onDestroy.
    object.setActive(false);
    object.addComponent<Recorder>(journal);
    Destroy(&object);
    tick();
    EXPECT_THAT(journal, ::testing::IsEmpty());
    EXPECT_EQ(SceneManager::activeScene().objectCount(), 0u);
}

class SceneLoads : public Scenes {
protected:
    // The builders name no scene when they create objects; these land in the scene being loaded.
    // Build index 1 has a nested object so that a path lookup can prove the whole hierarchy was
    // built.
    SceneLoads() {
        SceneManager::registerScene(0, "Start", [](Scene&) { GameObject::create("Boot"); });
        SceneManager::registerScene(1, "Game", [](Scene&) {
            GameObject& level = GameObject::create("Level");
            GameObject::create("Lane", &level.transform());
        });
        // Called outside a frame, so the load is complete on return and tests find "Boot" without
        // a tick.
        SceneManager::loadSceneImmediately(0);
    }
};

TEST_F(SceneLoads, KeepObjectsMarkedDontDestroyOnLoadAndReplaceTheRest) {
    GameObject& services = GameObject::create("Services");
    Ref<GameObject> kept = GameObject::create("Analytics", &services.transform());
    // Only the root is marked. "Analytics" survives as its child and moves to the same kept scene.
    DontDestroyOnLoad(&services);
    Ref<GameObject> boot = GameObject::find("Boot");
    ASSERT_TRUE(boot);
    services.addComponent<Recorder>(journal);
    boot->addComponent<Recorder>(journal);
    // Drops anything logged while the recorders were added. Their start has not run yet; it comes
    // with the first tick, so it still heads the expected list.
    journal.clear();

    // Only queues the load: "Start" stays active and runs one more full frame before the swap at
    // the end of tick().
    SceneManager::loadScene(1);
    EXPECT_TRUE(SceneManager::hasPendingLoad());
    EXPECT_EQ(SceneManager::activeScene().name(), "Start");
    tick();

    EXPECT_FALSE(SceneManager::hasPendingLoad());
    EXPECT_EQ(SceneManager::activeScene().name(), "Game");
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
    // Boot is destroyed with its scene, while Services gets neither onDisable nor onDestroy in the
    // journal.
    EXPECT_FALSE(boot);
    ASSERT_TRUE(kept);
    EXPECT_EQ(&kept->scene(), &SceneManager::dontDestroyOnLoadScene());
    EXPECT_NE(GameObject::find("Level/Lane"), nullptr);
    EXPECT_NE(GameObject::find("Services/Analytics"), nullptr);
    // The active scene runs first, then the scene of kept objects.
    EXPECT_THAT(journal,
                ElementsAre("Boot:start", "Services:start", "Boot:update", "Services:update",
                            "Boot:lateUpdate", "Services:lateUpdate", "Boot:onDisable", "Boot:onDestroy"));
}

// Asks for scene loads from inside the frame.
class Loader : public Component {
public:
    explicit Loader(bool& survived) : stillHere(survived) {}
    void update() override {
        SceneManager::loadScene(0);
        // Replaces the request for scene 0 made just above. Had the first one won, the active
        // scene would still be called "Start" after the tick.
        SceneManager::loadSceneImmediately(1);
        // Read straight after the "immediate" call: true only if that call left the running scene
        // in place.
        stillHere = SceneManager::activeScene().name() == "Start";
    }

private:
    bool& stillHere; // outside the component: the load destroys it
};

TEST_F(SceneLoads, WaitForTheFrameToEndEvenWhenAskedForImmediatelyAndTheLastRequestWins) {
    LogCapture log;
    bool stillHere = false;
    GameObject::create("Loader").addComponent<Loader>(stillHere);
    tick();
    EXPECT_TRUE(stillHere);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "frame's end"));
    EXPECT_EQ(SceneManager::activeScene().name(), "Game");
}

TEST_F(SceneLoads, RefuseToKeepObjectsThatAreNotRoots) {
    LogCapture log;
    GameObject& root = GameObject::create("Root");
    GameObject& child = GameObject::create("Child", &root.transform());
    DontDestroyOnLoad(&child);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "\"Child\""));
    // A refused object stays where it was, in the active scene under its parent.
    EXPECT_EQ(&child.scene(), &SceneManager::activeScene());
}

TEST_F(SceneLoads, ReportUnknownBuildIndicesAndChangeNothing) {
    LogCapture log;
    // Only 0 and 1 are registered. The tick that follows gives a wrongly queued load the chance to
    // run before the checks.
    SceneManager::loadScene(7);
    tick();
    EXPECT_TRUE(log.contains(LogLevel::Error, "7"));
    EXPECT_FALSE(SceneManager::hasPendingLoad());
    EXPECT_EQ(SceneManager::activeScene().name(), "Start");
    EXPECT_NE(GameObject::find("Boot"), nullptr);
}

TEST_F(SceneLoads, ChildrenOfKeptObjectsMoveWithTheirNewParent) {
    GameObject& services = GameObject::create("Services");
    DontDestroyOnLoad(&services);
    Ref<GameObject> late = GameObject::create("Late");
    late->addComponent<Recorder>(journal);
    // Reparenting under a kept object changes the scene at once, so the load below passes Late by
    // without any call to DontDestroyOnLoad on it.
    late->transform().setParent(&services.transform());
    EXPECT_EQ(&late->scene(), &SceneManager::dontDestroyOnLoadScene());
    SceneManager::loadSceneImmediately(1);
    ASSERT_TRUE(late);
    journal.clear();
    tick();
    // No frame ran before the load, so start is still owed and arrives exactly once, in the new
    // scene's first frame.
    EXPECT_THAT(journal, ElementsAre("Late:start", "Late:update", "Late:lateUpdate"));
}

// A bare name matches at any depth, a path is anchored at a root with or without a leading slash,
// and Transform::find resolves relative to its own transform.
TEST_F(Scenes, FindWalksNamesAndPathsOfActiveObjects) {
    GameObject& canvas = GameObject::create("Canvas");
    GameObject& start = GameObject::create("Start", &canvas.transform());
    GameObject& button = GameObject::create("Button", &start.transform());
    EXPECT_EQ(GameObject::find("Button"), &button);
    EXPECT_EQ(GameObject::find("Canvas/Start/Button"), &button);
    EXPECT_EQ(GameObject::find("/Canvas/Start"), &start);
    EXPECT_EQ(canvas.transform().find("Start/Button"), &button.transform());
    EXPECT_EQ(GameObject::find("Start/Button"), nullptr); // paths begin at a root
    EXPECT_EQ(GameObject::find("Canvas/Missing"), nullptr);
    // Button itself is still switched on, but an inactive parent is enough to hide it from
    // GameObject::find.
    start.setActive(false);
    EXPECT_EQ(GameObject::find("Button"), nullptr);
    EXPECT_EQ(GameObject::find("Canvas/Start/Button"), nullptr);
    EXPECT_EQ(canvas.transform().find("Start/Button"), &button.transform()); // inactive ones too
}

} // namespace

namespace {

// Carries no behaviour; it exists only as a type to search for.
class Tag : public Component {};

TEST_F(Scenes, ComponentsAreFoundUpAndDownTheHierarchy) {
    GameObject& root = GameObject::create("Root");
    GameObject& middle = GameObject::create("Middle", &root.transform());
    GameObject& leaf = GameObject::create("Leaf", &middle.transform());
    Tag& middleTag = middle.addComponent<Tag>();
    Tag& leafTag = leaf.addComponent<Tag>();
    EXPECT_EQ(root.getComponentInChildren<Tag>(), &middleTag);
    // The upward search starts at the object itself, so the leaf's own tag wins over the one on
    // its parent.
    EXPECT_EQ(leaf.getComponentInParent<Tag>(), &leafTag);
    EXPECT_EQ(leaf.transform().getComponent<Tag>(), &leafTag);
    EXPECT_EQ(root.getComponentInParent<Tag>(), nullptr);
    EXPECT_EQ(root.getComponentsInChildren<Tag>().size(), 2u);

    // Also hides the leaf's tag, as the leaf sits below. Both tags come back only when true is
    // passed to include inactive objects.
    middle.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Tag>(), nullptr);
    EXPECT_EQ(root.getComponentsInChildren<Tag>(true).size(), 2u);
    EXPECT_EQ(GameObject::findObjectOfType<Tag>(), nullptr);
}

} // namespace
