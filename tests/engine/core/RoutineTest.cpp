/*
 * Tests coroutines owned by a component: when they begin and resume, how nested ones hand control
 * back, and what ends them. startCoroutine runs the body at once up to its first wait; later ticks
 * resume it between update and lateUpdate, or after rendering for end-of-frame waits. Awaiting
 * another routine holds the outer one until the inner has ended. The small routines report through
 * pointers, and the tests compare journals, step counts, frame numbers and the scheduler's size.
 */
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "tests/engine/core/EngineFixture.h"

#include <gmock/gmock.h>
#include <stdexcept>

using namespace engine;
using engine::testing::EngineFixture;
using engine::testing::Recorder;
using ::testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

// Flags the end of a routine's frame, however it ends.
struct FrameGuard {
    bool* destroyed;
    // Destroying a suspended coroutine destroys its locals too, so this also reports a routine
    // that never reaches its end.
    ~FrameGuard() { *destroyed = true; }
};

// The label is taken by value so that the coroutine's frame holds its own copy; a reference to the
// caller's temporary would dangle after the first wait.
Routine noteEachFrame(Journal* journal, std::string label, int frames) {
    for (int i = 0; i < frames; ++i) {
        journal->push_back(label + std::to_string(i));
        co_await nextFrame();
    }
    journal->push_back(label + "end");
}

// Never ends by itself, so a set flag means that its frame was destroyed from outside. steps
// counts one at the start and one for each resume.
Routine loopForever(bool* destroyed, int* steps) {
    FrameGuard guard{destroyed};
    while (true) {
        ++*steps;
        co_await nextFrame();
    }
}

// Stays suspended at its co_await for good, and the separate flags show whether both frames of the
// chain were destroyed.
Routine awaitForever(bool* outerDestroyed, bool* innerDestroyed, int* steps) {
    FrameGuard guard{outerDestroyed};
    co_await loopForever(innerDestroyed, steps);
}

// Writes only after the wait, so a target preset to -1 tells that the routine never resumed.
Routine waitSeconds(float seconds, std::int64_t* resumedAtFrame) {
    co_await waitForSeconds(seconds);
    *resumedAtFrame = Time::frameCount();
}

Routine inner(Journal* journal) {
    journal->push_back("inner begins");
    co_await nextFrame();
    journal->push_back("inner ends");
}

Routine outer(Journal* journal) {
    journal->push_back("outer begins");
    co_await inner(journal);
    journal->push_back("outer goes on");
    co_await nextFrame();
    journal->push_back("outer ends");
}

// Each level begins its own wait only once the level below has ended. Depth 2 started before the
// first tick therefore finishes level 0 in frame 1, level 1 in frame 2 and level 2 in frame 3.
Routine nestedLevel(Journal* journal, int depth) {
    if (depth > 0) {
        co_await nestedLevel(journal, depth - 1);
    }
    co_await nextFrame();
    journal->push_back("level " + std::to_string(depth) + " at frame " + std::to_string(Time::frameCount()));
}

Routine failAfterOneFrame() {
    co_await nextFrame();
    throw std::runtime_error("the tween lost its target");
}

// The exception of the awaited routine must end this one at the co_await, so the flag after it
// shows whether the chain went on.
Routine outerOfAFailure(bool* wentOn) {
    co_await failAfterOneFrame();
    *wentOn = true;
}

// Notes at the end of the frame, then keeps doing so each frame.
Routine noteAtEndOfFrame(Journal* journal) {
    while (true) {
        co_await endOfFrame();
        journal->push_back("end of frame " + std::to_string(Time::frameCount()));
    }
}

class Routines : public EngineFixture {
protected:
    // Members rather than locals: routines still running at the end of a test write to them when
    // the teardown destroys their frames.
    bool destroyed = false;
    bool otherDestroyed = false;
    int steps = 0;
    int otherSteps = 0;
    // Declared before object and owner, because members are made in order and adding the recorder
    // already writes awake and onEnable here.
    Journal journal;
    GameObject& object = GameObject::create("Runner");
    Recorder& owner = object.addComponent<Recorder>(journal);
};

TEST_F(Routines, RunAtOnceUpToTheirFirstWaitThenOncePerFrameAfterUpdate) {
    journal.clear();
    owner.startCoroutine(noteEachFrame(&journal, "step ", 2));
    tick(3);
    // "step 0" stands before start because startCoroutine itself wrote it. Frame 1 writes "step
    // 1", frame 2 leaves the loop and writes "step end", and frame 3 has nothing to resume.
    EXPECT_THAT(journal, ElementsAre("step 0", "Runner:start", "Runner:update", "step 1", "Runner:lateUpdate",
                                     "Runner:update", "step end", "Runner:lateUpdate", "Runner:update",
                                     "Runner:lateUpdate"));
}

TEST_F(Routines, AwaitedRoutineRunsToItsEndAndTheOuterGoesOnInTheSameFrame) {
    owner.startCoroutine(outer(&journal));
    // Both "begins" entries were written inside startCoroutine; clearing them leaves only what the
    // ticks do.
    journal.clear();
    tick();
    EXPECT_THAT(journal, ElementsAre("Runner:start", "Runner:update", "inner ends", "outer goes on",
                                     "Runner:lateUpdate"));
    journal.clear();
    tick();
    EXPECT_THAT(journal, ElementsAre("Runner:update", "outer ends", "Runner:lateUpdate"));
}

TEST_F(Routines, DeeplyNestedRoutinesEachTakeTheirFramesInTurn) {
    Journal levels;
    owner.startCoroutine(nestedLevel(&levels, 2));
    tick(4);
    EXPECT_THAT(levels, ElementsAre("level 0 at frame 1", "level 1 at frame 2", "level 2 at frame 3"));
}

TEST_F(Routines, EndOfFrameWaitsResumeAfterRenderingInTheFrameTheyBegan) {
    EngineLoop::addRenderHook([this] { journal.push_back("render"); });
    // Gets the recorder's start out of the way as frame 1, so the routine begins after it and its
    // first wait ends in frame 2.
    tick();
    owner.startCoroutine(noteAtEndOfFrame(&journal));
    journal.clear();
    tick(2);
    EXPECT_THAT(journal, ElementsAre("Runner:update", "Runner:lateUpdate", "render", "end of frame 2",
                                     "Runner:update", "Runner:lateUpdate", "render", "end of frame 3"));
}

struct SecondsCase {
    float seconds;
    float timeScale;
    std::int64_t expectedFrame; // frame of the resume, started during frame 1 at 60 frames a second
};

class SecondsWaits : public Routines, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsWaits, ResumeOnceScaledTimeHasPassedAndNeverInTheFrameTheyBegan) {
    const SecondsCase& c = GetParam();
    tick();
    Time::setTimeScale(c.timeScale);
    std::int64_t resumedAt = -1;
    owner.startCoroutine(waitSeconds(c.seconds, &resumedAt));
    // The limit is for the frozen case, which would otherwise loop forever; the other cases leave
    // as soon as resumedAt is written.
    for (int frame = 0; frame < 200 && resumedAt < 0; ++frame) {
        tick();
    }
    EXPECT_EQ(resumedAt, c.expectedFrame);
}

// The wait begins in frame 1, so the expected frame is 1 plus the frames needed: 0.5 s takes 30
// frames, giving 31, and 15 at double speed, giving 16.
INSTANTIATE_TEST_SUITE_P(Routines, SecondsWaits,
                         ::testing::Values(SecondsCase{0.0f, 1.0f, 2},    // zero seconds: the next frame
                                           SecondsCase{0.5f, 1.0f, 31},   // 30 frames of 1/60 s
                                           SecondsCase{0.5f, 2.0f, 16},   // twice as fast
                                           SecondsCase{0.5f, 0.0f, -1})); // frozen: never within the limit

struct StopCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture and must act through
    // these arguments.
    void (*stop)(GameObject& object, Recorder& owner, RoutineHandle handle);
    // False for the Destroy cases, where the routine's frame outlives the call and goes during a
    // later tick.
    bool stopsAtOnce;
};

class StoppedRoutines : public Routines, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedRoutines, HaveTheirFramesDestroyedNestedOnesIncluded) {
    const StopCase& c = GetParam();
    // The routine runs on a child so that the cases can also end it by way of the parent.
    GameObject& child = GameObject::create("Child", &object.transform());
    Recorder& childOwner = child.addComponent<Recorder>(journal);
    bool& outerDestroyed = destroyed;
    bool& innerDestroyed = otherDestroyed;
    RoutineHandle handle = childOwner.startCoroutine(awaitForever(&outerDestroyed, &innerDestroyed, &steps));
    tick();
    // One step from startCoroutine and one from the tick.
    ASSERT_EQ(steps, 2);

    c.stop(child, childOwner, handle);
    EXPECT_EQ(outerDestroyed, c.stopsAtOnce) << c.what;
    tick(2);
    EXPECT_TRUE(outerDestroyed) << c.what;
    EXPECT_TRUE(innerDestroyed) << c.what;
    // Leaves room for one more resume in the cases that do not stop at once.
    EXPECT_LE(steps, 3) << c.what;
    EXPECT_EQ(RoutineScheduler::instance().size(), 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Routines, StoppedRoutines,
    ::testing::Values(StopCase{"deactivating the object",
                               [](GameObject& o, Recorder&, RoutineHandle) { o.setActive(false); }, true},
                      StopCase{"deactivating the parent",
                               [](GameObject& o, Recorder&, RoutineHandle) {
                                   o.transform().parent()->gameObject().setActive(false);
                               },
                               true},
                      StopCase{"stopping the handle",
                               [](GameObject&, Recorder& r, RoutineHandle h) { r.stopCoroutine(h); }, true},
                      StopCase{"stopping them all",
                               [](GameObject&, Recorder& r, RoutineHandle) { r.stopAllCoroutines(); }, true},
                      StopCase{"destroying the object",
                               [](GameObject& o, Recorder&, RoutineHandle) { Destroy(&o); }, false},
                      StopCase{"destroying the parent",
                               [](GameObject& o, Recorder&, RoutineHandle) {
                                   Destroy(&o.transform().parent()->gameObject());
                               },
                               false},
                      StopCase{"destroying the component",
                               [](GameObject&, Recorder& r, RoutineHandle) { Destroy(&r); }, false}));

TEST_F(Routines, KeepRunningWhenOnlyTheComponentIsDisabled) {
    owner.startCoroutine(loopForever(&destroyed, &steps));
    owner.setEnabled(false);
    tick(3);
    // One step at the start and three from the ticks: disabling holds back the component's
    // callbacks but not its routines.
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(destroyed);
}

// Deactivates its own object in the middle of a resume, then carries on to its next wait.
Routine deactivateOwnObject(GameObject* object, bool* destroyed, int* stepsAfterDeactivating) {
    FrameGuard guard{destroyed};
    co_await nextFrame();
    // The body is still running here, so its frame cannot be destroyed yet. The next line still
    // executes, and the routine ends at the wait after it.
    object->setActive(false);
    ++*stepsAfterDeactivating;
    co_await nextFrame();
    // Must not be reached; a wrong resume would raise the count from 1 to 2.
    ++*stepsAfterDeactivating;
}

TEST_F(Routines, ThatDeactivateTheirOwnObjectEndSafelyAtTheirNextWait) {
    owner.startCoroutine(deactivateOwnObject(&object, &destroyed, &steps));
    tick(3);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(destroyed);
    EXPECT_THAT(journal, ::testing::Contains("Runner:onDisable"));
}

TEST_F(Routines, HandlesStopOnlyTheirOwnRoutine) {
    RoutineHandle first = owner.startCoroutine(loopForever(&destroyed, &steps));
    RoutineHandle second = owner.startCoroutine(loopForever(&otherDestroyed, &otherSteps));
    ASSERT_TRUE(first.valid());
    ASSERT_NE(first, second);

    Recorder& stranger = GameObject::create("Stranger").addComponent<Recorder>(journal);
    stranger.stopCoroutine(first); // not the stranger's routine
    owner.stopCoroutine(first);
    owner.stopCoroutine(first); // twice is harmless
    tick(2);
    EXPECT_TRUE(destroyed);
    // The first routine was stopped before any tick and has only its starting step, while the
    // second has that one plus two ticks.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(otherDestroyed);
    EXPECT_EQ(otherSteps, 3);
}

TEST_F(Routines, ThatFailAreLoggedWithTheirOwnerAndEndTheirWholeChain) {
    LogCapture log;
    bool outerWentOn = false;
    owner.startCoroutine(outerOfAFailure(&outerWentOn));
    // The failure comes in the first tick; the further ones would show an outer routine that
    // wrongly went on.
    tick(3);
    EXPECT_TRUE(log.contains(LogLevel::Error, "the tween lost its target"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"Runner\""));
    EXPECT_FALSE(outerWentOn);
    EXPECT_EQ(RoutineScheduler::instance().size(), 0u);
}

TEST_F(Routines, AreRefusedWithAWarningOnAnInactiveObject) {
    LogCapture log;
    object.setActive(false);
    // The refusal comes before the body runs, so not even the first step is taken, unlike a start
    // on an active object.
    RoutineHandle handle = owner.startCoroutine(loopForever(&destroyed, &steps));
    EXPECT_FALSE(handle.valid());
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(RoutineScheduler::instance().size(), 0u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Runner"));
}

TEST_F(Routines, RunBlockingCountsFrameWaitsAndSkipsWaitsInSeconds) {
    std::int64_t resumedAt = -1;
    // Runs the routine to its end inside the call. Its three frame waits raise the frame count to
    // 3, and the 1000 s wait below then finishes without adding a frame.
    Routine::runBlocking(noteEachFrame(&journal, "step ", 3));
    EXPECT_EQ(Time::frameCount(), 3);
    Routine::runBlocking(waitSeconds(1000.0f, &resumedAt));
    EXPECT_EQ(resumedAt, 3);
}

} // namespace
