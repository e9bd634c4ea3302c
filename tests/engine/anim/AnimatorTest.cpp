/*
 * Checks how an animator stores typed parameters and how it moves through a controller's states.
 * The first tests use an animator without a controller, where the first value set decides a name's
 * kind. The later ones attach a controller, change parameters and step time with advance, which is
 * where transitions are taken; play jumps to a state directly. A log capture is opened just before
 * the calls whose warnings matter, so that earlier messages do not count.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Resetting the scene manager before and after each test keeps the objects created by one from
// reaching the next.
class AnimatorParameters : public ::testing::Test {
protected:
    void SetUp() override { SceneManager::reset(); }
    void TearDown() override { SceneManager::reset(); }

    // Each call makes a new object, so a test must hold on to the returned reference to keep
    // working with the same animator.
    static Animator& animator() { return GameObject::create("Model").addComponent<Animator>(); }
};

TEST_F(AnimatorParameters, EachKindKeepsWhatWasSetAndUnsetOnesReadAsZero) {
    Animator& model = animator();
    model.setBool("IsMoving", true);
    model.setInteger("RunningStyle", 3);
    model.setFloat("Blend", 0.25f);

    EXPECT_TRUE(model.getBool("IsMoving"));
    EXPECT_EQ(model.getInteger("RunningStyle"), 3);
    EXPECT_EQ(model.getFloat("Blend"), 0.25f);
    EXPECT_FALSE(model.getBool("IsCarrying"));
    EXPECT_EQ(model.getInteger("IdleStyle"), 0);
    // The read just above gave 0 without creating the parameter, so asking for a value leaves no
    // trace.
    EXPECT_FALSE(model.hasParameter("IdleStyle"));
}

TEST_F(AnimatorParameters, AValueOfAnotherKindIsRefusedWithAWarning) {
    Animator& model = animator();
    // This first set makes the name an integer; the bool and the trigger that follow are refused
    // and leave the 2 in place.
    model.setInteger("IdleStyle", 2);
    LogCapture log;
    model.setBool("IdleStyle", true);
    model.setTrigger("IdleStyle");
    EXPECT_EQ(model.getInteger("IdleStyle"), 2);
    // Reading with the wrong kind gives false; the stored 2 is not converted to true.
    EXPECT_FALSE(model.getBool("IdleStyle"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "'IdleStyle' is of type integer, not bool"));
}

TEST_F(AnimatorParameters, ATriggerStaysSetUntilConsumedOrReset) {
    Animator& model = animator();
    model.setTrigger("Cheer");
    // A trigger is a flag and not a queue: it is set twice here, yet the first consume clears it
    // and the second finds nothing.
    model.setTrigger("Cheer");
    EXPECT_TRUE(model.getTrigger("Cheer"));
    EXPECT_TRUE(model.consumeTrigger("Cheer"));
    EXPECT_FALSE(model.consumeTrigger("Cheer"));
    model.setTrigger("Loser");
    model.resetTrigger("Loser");
    EXPECT_FALSE(model.getTrigger("Loser"));
    // The count follows calls to set, whatever became of the trigger afterwards: 2 for the one
    // consumed once, 1 for the one that was reset.
    EXPECT_EQ(model.triggerCount("Cheer"), 2);
    EXPECT_EQ(model.triggerCount("Loser"), 1);
}

// Idle until "IsMoving"; "Think" from anywhere; "Cheer" plays once and then runs.
std::shared_ptr<AnimatorController> racerController() {
    // The state added first is the one the animator starts in. An empty source name makes a
    // transition that can start from any state, and a transition with an empty condition list
    // waits for the clip to end, which is how "Cheer" leads on to "Run". The calls chain because
    // each returns the controller.
    auto controller = std::make_shared<AnimatorController>("Racer");
    controller->addParameter("IsMoving", AnimatorParameterType::Bool)
        .addParameter("Think", AnimatorParameterType::Trigger)
        .addParameter("Cheer", AnimatorParameterType::Trigger)
        .addParameter(AnimatorParameter{"IdleStyle", AnimatorParameterType::Int, 0, 1, false})
        .addState({"Idle", "idle", 2})
        .addState({"Run", "run", 0.5f})
        .addState({"Think", "think", 1})
        .addState({"Cheer", "cheer", 1, false})
        .addTransition({"Idle", "Run", {{"IsMoving", AnimatorConditionMode::If}}})
        .addTransition({"Run", "Idle", {{"IsMoving", AnimatorConditionMode::IfNot}}})
        .addTransition({"", "Think", {{"Think", AnimatorConditionMode::If}}})
        .addTransition({"Think", "Cheer", {{"Cheer", AnimatorConditionMode::If}}})
        .addTransition({"Cheer", "Run", {}});
    return controller;
}

TEST_F(AnimatorParameters, AControllerStartsItsParametersAtTheirDefaultsAndInItsFirstState) {
    Animator& model = animator();
    // Attaching the controller replaces this 4 with the declared default of 1, so values meant to
    // last must be set after setController.
    model.setInteger("IdleStyle", 4);
    model.setController(racerController());
    EXPECT_EQ(model.getInteger("IdleStyle"), 1);
    EXPECT_TRUE(model.hasParameter("Cheer"));
    EXPECT_EQ(model.currentStateName(), "Idle");
    EXPECT_EQ(model.currentClip(), "idle");

    LogCapture log;
    // Two sets of the same undeclared name leave one log entry, so a call repeated every frame
    // would not flood the log.
    model.setBool("Dance", true);
    model.setBool("Dance", false);
    EXPECT_EQ(log.entries().size(), 1u) << "an undeclared parameter is reported once";
}

TEST_F(AnimatorParameters, TransitionsFollowTheParametersAndUseUpTheirTriggers) {
    Animator& model = animator();
    model.setController(racerController());
    model.advance(0.1f);
    EXPECT_EQ(model.currentStateName(), "Idle");

    model.setBool("IsMoving", true);
    model.advance(0.1f);
    EXPECT_EQ(model.currentStateName(), "Run");

    model.setTrigger("Think");
    model.advance(0.1f);
    EXPECT_EQ(model.currentStateName(), "Think");
    EXPECT_FALSE(model.getTrigger("Think")) << "the transition used the trigger";
    // The trigger is set again while its target state is already current. The state time reads 0.1
    // and not 0, so the state was not restarted, and the trigger stays unused.
    model.setTrigger("Think");
    model.advance(0.1f);
    EXPECT_EQ(model.stateTime(), 0.1f) << "a transition from any state does not re-enter its target";
    EXPECT_TRUE(model.getTrigger("Think"));
    // The leftover trigger has to go: it works from any state and would pull the animator back out
    // of "Cheer" on a later step.
    model.resetTrigger("Think");

    model.setTrigger("Cheer");
    model.advance(0.1f);
    EXPECT_EQ(model.currentStateName(), "Cheer");
    // Speed scales the time: 0.4 * 2 = 0.8 of a clip of length 1, so "Cheer" holds, and the next
    // 0.1 * 2 brings it to 1.0 and on to "Run". The step that entered the state added nothing to
    // its time.
    model.speed = 2;
    model.advance(0.4f);
    EXPECT_EQ(model.currentStateName(), "Cheer")
        << "a transition without conditions waits for the clip's end";
    EXPECT_NEAR(model.normalizedTime(), 0.8f, 1e-5f);
    model.advance(0.1f);
    EXPECT_EQ(model.currentStateName(), "Run");
}

TEST_F(AnimatorParameters, TransitionsAddedLaterAndParametersFirstSetLaterAreFollowed) {
    Animator& model = animator();
    const std::shared_ptr<AnimatorController> controller = racerController();
    model.setController(controller);
    model.advance(0.1f); // the transitions have been looked at once
    // The controller is changed while the animator is using it, after its transitions were already
    // looked at, so the animator must notice the growth. Neither new condition names a declared
    // parameter; until it is set, "Dance" acts as false.
    controller->addState({"Dance", "dance", 1})
        .addTransition({"Idle", "Dance", {{"Dance", AnimatorConditionMode::If}}})
        .addTransition({"Dance", "Idle", {{"Tired", AnimatorConditionMode::Greater, 2}}});

    LogCapture log; // both parameters are undeclared
    model.advance(0.1f);
    EXPECT_EQ(model.currentStateName(), "Idle");
    model.setBool("Dance", true);
    model.advance(0.1f);
    EXPECT_EQ(model.currentStateName(), "Dance");
    // Greater is strict: 2 is not greater than 2, so the state holds, and 3 lets it go.
    model.setInteger("Tired", 2);
    model.advance(0.1f);
    EXPECT_EQ(model.currentStateName(), "Dance");
    model.setInteger("Tired", 3);
    model.advance(0.1f);
    // "Dance" is still true at this point, so ending in "Idle" also shows that one advance did not
    // go on to take a second transition.
    EXPECT_EQ(model.currentStateName(), "Idle");

    // Another controller of the same size as the grown one (five states, seven transitions) is
    // planned afresh.
    auto other = std::make_shared<AnimatorController>("Other");
    // The repeated transitions are padding that brings the count to seven. With both sizes equal
    // to the previous controller's, comparing sizes alone could not tell the two apart, and
    // following the old plan would miss "Go".
    other->addParameter("Go", AnimatorParameterType::Trigger)
        .addState({"A", "a", 1})
        .addState({"B", "b", 1})
        .addState({"C", "c", 1})
        .addState({"D", "d", 1})
        .addState({"E", "e", 1})
        .addTransition({"", "E", {{"Go", AnimatorConditionMode::If}}})
        .addTransition({"E", "A", {}})
        .addTransition({"", "E", {{"Go", AnimatorConditionMode::If}}})
        .addTransition({"", "E", {{"Go", AnimatorConditionMode::If}}})
        .addTransition({"", "E", {{"Go", AnimatorConditionMode::If}}})
        .addTransition({"", "E", {{"Go", AnimatorConditionMode::If}}})
        .addTransition({"", "E", {{"Go", AnimatorConditionMode::If}}});
    model.setController(other);
    model.setTrigger("Go");
    model.advance(0.1f);
    EXPECT_EQ(model.currentStateName(), "E");
    // Several transitions share the trigger, but taking one of them uses it up.
    EXPECT_FALSE(model.getTrigger("Go"));
}

TEST_F(AnimatorParameters, PlayEntersANamedStateFromItsBeginning) {
    Animator& model = animator();
    model.setController(racerController());
    // Half a second is spent in "Idle" first, so the zero below shows that play starts the time
    // afresh. It needs no transition and no trigger.
    model.advance(0.5f);
    model.play("Think");
    EXPECT_EQ(model.currentStateName(), "Think");
    EXPECT_EQ(model.stateTime(), 0.0f);

    LogCapture log;
    // An unknown name only warns, and the current state stays as it was.
    model.play("Fly");
    EXPECT_EQ(model.currentStateName(), "Think");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no state 'Fly'"));
}

} // namespace
} // namespace engine::test
