#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Drives the pose of a model from named parameters: integers, booleans, numbers and triggers
// that game code sets ("IsMoving", "RunningStyle", "Jump" ...). With a controller, each frame it
// follows the controller's transitions and reports the current state and clip, which the renderer
// uses to pose the model; without one it simply keeps the parameters.
//
// A parameter is made by the first set of it (a controller declares its own up front with their
// starting values). Reading one that was never set gives 0 or false; setting one with a value of
// another type is refused with a warning. A trigger stays set until a transition uses it,
// `resetTrigger` or `consumeTrigger`.
class Animator : public Component {
public:
    // Multiplies the speed at which states play.
    float speed = 1;

    const std::shared_ptr<const AnimatorController>& controller() const { return stateMachine; }
    // Uses `controller` from now on: its parameters take their starting values and the animator
    // enters its first state.
    void setController(std::shared_ptr<const AnimatorController> controller);

    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    // Whether the trigger is set now.
    bool getTrigger(std::string_view name) const;
    // True when the trigger was set, which it no longer is afterwards.
    bool consumeTrigger(std::string_view name);
    // How often the trigger was set since this animator was made (a record for tests and tools).
    int triggerCount(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // Name and clip of the state the animator is in; empty without a controller.
    const std::string& currentStateName() const;
    const std::string& currentClip() const;
    // Seconds spent in the current state (times the speeds).
    float stateTime() const { return timeInState; }
    // Times the current state's clip has played through (1.5: once and a half).
    float normalizedTime() const;
    // Enters the named state at once, from its beginning; warns when the controller has no such state.
    void play(std::string_view stateName);

    // Plays on by `seconds` and takes at most one transition.
    void advance(float seconds);
    void update() override;

private:
    struct Value {
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float number = 0;
        int integer = 0;
        bool flag = false;
        int timesSet = 0;
    };

    // The controller's transitions resolved for this animator, so that a frame compares no names:
    // for each state, the transitions that may leave it in the order they are tried, and for each
    // transition its target state and the parameter slots its conditions read.
    struct Plan {
        std::size_t stateCount = 0;
        std::size_t transitionCount = 0;
        std::vector<std::vector<std::size_t>> candidates; // per state
        std::vector<int> targets;                         // per transition; -1: no such state
        std::vector<std::vector<Value*>> conditionSlots;  // per transition; nullptr: not made yet
    };

    Value* writable(std::string_view name, AnimatorParameterType type);
    const Value* readable(std::string_view name) const;
    bool holds(const AnimatorCondition& condition, const Value* value) const;
    bool ready(std::size_t transition);
    void take(std::size_t transition);
    const AnimatorState* state() const;
    // The plan of the current controller, made again when the controller has grown since.
    Plan& currentPlan();
    // The slot a condition reads, looked up again while its parameter has not been made.
    const Value* conditionSlot(std::size_t transition, std::size_t condition);

    std::shared_ptr<const AnimatorController> stateMachine;
    Plan plan;
    // Map nodes stay where they are, so the plan may point at the values.
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> warnedUndeclared;
    int stateIndex = -1;
    float timeInState = 0;
};

} // namespace engine
