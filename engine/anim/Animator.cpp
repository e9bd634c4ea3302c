/*
 * Keeps named, typed parameters and steps an animator through the states of a shared controller.
 * Setters reach a parameter's slot through one gate that makes it on first use and refuses a
 * different type; getters only look. Each frame, update passes the frame time to advance, which
 * moves the state's clock, brings the plan up to date, tries the current state's candidate
 * transitions in order and takes the first that is ready. The plan holds pointers into the
 * parameter map, so entries there must not be erased while it refers to them.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

// The name getters return references, so their empty result needs an object that outlives the
// call.
const std::string NO_NAME;

const char* typeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "integer";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

} // namespace

// Parameters the new controller does not declare keep their slots and values; declared ones are
// overwritten, even when set beforehand. With null the slots stay usable, but there is no current
// state, so advance does nothing.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    stateMachine = std::move(controller);
    // currentPlan compares only counts, so a plan left from another controller with equally many
    // states and transitions would pass as current.
    plan = Plan{};
    warnedUndeclared.clear();
    stateIndex = -1;
    timeInState = 0;
    if (!stateMachine) {
        return;
    }
    for (const AnimatorParameter& parameter : stateMachine->parameters()) {
        Value& value = values[parameter.name];
        // The count survives when the type matches: a trigger set three times before the switch
        // still reports 3, though its flag goes back to the declared start. With another type it
        // restarts at 0.
        const int timesSet = value.type == parameter.type ? value.timesSet : 0;
        value = Value{parameter.type, parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool,
                      timesSet};
    }
    if (stateMachine->defaultState() != nullptr) {
        stateIndex = 0;
    }
}

// The first write gives the slot its type; a later write of another type gets nullptr, and the
// setters then change nothing. An undeclared name still gets a slot, with a warning only if a
// controller is set.
Animator::Value* Animator::writable(std::string_view name, AnimatorParameterType type) {
    auto found = values.find(name);
    if (found == values.end()) {
        if (stateMachine && warnedUndeclared.insert(std::string(name)).second) {
            Log::warning(fmt::format("Animator on '{}': parameter '{}' is not declared by controller '{}'",
                                     gameObject().name(), name, stateMachine->name()));
        }
        found = values.emplace(std::string(name), Value{type}).first;
    }
    if (found->second.type != type) {
        Log::warning(fmt::format("Animator on '{}': parameter '{}' is of type {}, not {}",
                                 gameObject().name(), name, typeName(found->second.type), typeName(type)));
        return nullptr;
    }
    return &found->second;
}

const Animator::Value* Animator::readable(std::string_view name) const {
    const auto found = values.find(name);
    return found != values.end() ? &found->second : nullptr;
}

void Animator::setInteger(std::string_view name, int value) {
    if (Value* slot = writable(name, AnimatorParameterType::Int)) {
        slot->integer = value;
        ++slot->timesSet;
    }
}

int Animator::getInteger(std::string_view name) const {
    const Value* slot = readable(name);
    return slot != nullptr && slot->type == AnimatorParameterType::Int ? slot->integer : 0;
}

void Animator::setBool(std::string_view name, bool value) {
    if (Value* slot = writable(name, AnimatorParameterType::Bool)) {
        slot->flag = value;
        ++slot->timesSet;
    }
}

bool Animator::getBool(std::string_view name) const {
    const Value* slot = readable(name);
    return slot != nullptr && slot->type == AnimatorParameterType::Bool && slot->flag;
}

void Animator::setFloat(std::string_view name, float value) {
    if (Value* slot = writable(name, AnimatorParameterType::Float)) {
        slot->number = value;
        ++slot->timesSet;
    }
}

float Animator::getFloat(std::string_view name) const {
    const Value* slot = readable(name);
    return slot != nullptr && slot->type == AnimatorParameterType::Float ? slot->number : 0.0f;
}

void Animator::setTrigger(std::string_view name) {
    if (Value* slot = writable(name, AnimatorParameterType::Trigger)) {
        slot->flag = true;
        ++slot->timesSet;
    }
}

void Animator::resetTrigger(std::string_view name) {
    if (Value* slot = writable(name, AnimatorParameterType::Trigger)) {
        slot->flag = false;
    }
}

bool Animator::getTrigger(std::string_view name) const {
    const Value* slot = readable(name);
    return slot != nullptr && slot->type == AnimatorParameterType::Trigger && slot->flag;
}

// Looks the slot up directly instead of through writable, so an unknown name or another type just
// gives false, with no warning and no new slot.
bool Animator::consumeTrigger(std::string_view name) {
    const auto found = values.find(name);
    if (found == values.end() || found->second.type != AnimatorParameterType::Trigger ||
        !found->second.flag) {
        return false;
    }
    found->second.flag = false;
    return true;
}

int Animator::triggerCount(std::string_view name) const {
    const Value* slot = readable(name);
    return slot != nullptr && slot->type == AnimatorParameterType::Trigger ? slot->timesSet : 0;
}

bool Animator::hasParameter(std::string_view name) const {
    return readable(name) != nullptr;
}

const AnimatorState* Animator::state() const {
    if (!stateMachine || stateIndex < 0 || stateIndex >= static_cast<int>(stateMachine->states().size())) {
        return nullptr;
    }
    return &stateMachine->states()[static_cast<std::size_t>(stateIndex)];
}

const std::string& Animator::currentStateName() const {
    const AnimatorState* current = state();
    return current != nullptr ? current->name : NO_NAME;
}

const std::string& Animator::currentClip() const {
    const AnimatorState* current = state();
    return current != nullptr ? current->clip : NO_NAME;
}

float Animator::normalizedTime() const {
    const AnimatorState* current = state();
    // A length of 0 would divide by zero; reporting 0 instead means such a state never reaches an
    // exit time above 0.
    if (current == nullptr || current->length <= 0) {
        return 0;
    }
    return timeInState / current->length;
}

// Jumps without testing conditions and leaves triggers set. With repeated names the first match
// wins, and naming the current state restarts its clock.
void Animator::play(std::string_view stateName) {
    if (stateMachine) {
        const auto& states = stateMachine->states();
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (states[i].name == stateName) {
                stateIndex = static_cast<int>(i);
                timeInState = 0;
                return;
            }
        }
    }
    Log::warning(fmt::format("Animator on '{}': no state '{}' to play", gameObject().name(), stateName));
}

// Needs a controller. AnimatorController only offers adding, so unchanged counts mean the plan
// still fits; otherwise all of it is rebuilt.
Animator::Plan& Animator::currentPlan() {
    const auto& states = stateMachine->states();
    const auto& transitions = stateMachine->transitions();
    if (plan.stateCount == states.size() && plan.transitionCount == transitions.size()) {
        return plan;
    }
    plan = Plan{};
    plan.stateCount = states.size();
    plan.transitionCount = transitions.size();
    for (const AnimatorTransition& transition : transitions) {
        int target = -1;
        for (std::size_t i = 0; i < states.size() && target < 0; ++i) {
            if (states[i].name == transition.to) {
                target = static_cast<int>(i);
            }
        }
        plan.targets.push_back(target);
        std::vector<Value*> slots;
        for (const AnimatorCondition& condition : transition.conditions) {
            const auto found = values.find(condition.parameter);
            slots.push_back(found != values.end() ? &found->second : nullptr);
        }
        plan.conditionSlots.push_back(std::move(slots));
    }
    // Transitions from any state come first; they never re-enter the state the animator is in.
    for (const AnimatorState& current : states) {
        // With transition 0 from Idle to Run and transition 1 from any state to Hit, Idle tries
        // {1, 0}, while Hit gets neither. A transition that names the same state in both from and
        // to passes the second loop, so it can restart that state.
        std::vector<std::size_t> order;
        for (std::size_t t = 0; t < transitions.size(); ++t) {
            if (transitions[t].from.empty() && transitions[t].to != current.name) {
                order.push_back(t);
            }
        }
        for (std::size_t t = 0; t < transitions.size(); ++t) {
            if (transitions[t].from == current.name) {
                order.push_back(t);
            }
        }
        plan.candidates.push_back(std::move(order));
    }
    return plan;
}

const Animator::Value* Animator::conditionSlot(std::size_t transition, std::size_t condition) {
    // Binding by reference writes the found slot back into the plan, so the name is searched only
    // until the parameter exists.
    Value*& slot = plan.conditionSlots[transition][condition];
    if (slot == nullptr) {
        const auto found =
            values.find(stateMachine->transitions()[transition].conditions[condition].parameter);
        if (found != values.end()) {
            slot = &found->second;
        }
    }
    return slot;
}

bool Animator::holds(const AnimatorCondition& condition, const Value* value) const {
    // A parameter not made yet counts as false, so only IfNot holds; the numeric modes fail
    // whatever their threshold.
    if (value == nullptr) {
        return condition.mode == AnimatorConditionMode::IfNot;
    }
    const float number =
        value->type == AnimatorParameterType::Float ? value->number : static_cast<float>(value->integer);
    switch (condition.mode) {
    case AnimatorConditionMode::If:
        return value->flag;
    case AnimatorConditionMode::IfNot:
        return !value->flag;
    case AnimatorConditionMode::Greater:
        return number > condition.threshold;
    case AnimatorConditionMode::Less:
        return number < condition.threshold;
    case AnimatorConditionMode::Equals:
        // lround takes the threshold to the nearest integer: 2.6 compares as 3.
        return value->integer == static_cast<int>(std::lround(condition.threshold));
    case AnimatorConditionMode::NotEqual:
        return value->integer != static_cast<int>(std::lround(condition.threshold));
    }
    return false;
}

bool Animator::ready(std::size_t index) {
    const AnimatorTransition& transition = stateMachine->transitions()[index];
    // For a state of length 2, exit time 0.5 is met once its clock reads 1, and it stays met as
    // the clock grows.
    const bool waitsForExit = transition.exitTime.has_value() || transition.conditions.empty();
    if (waitsForExit && normalizedTime() < transition.exitTime.value_or(1.0f)) {
        return false;
    }
    for (std::size_t c = 0; c < transition.conditions.size(); ++c) {
        if (!holds(transition.conditions[c], conditionSlot(index, c))) {
            return false;
        }
    }
    return true;
}

// Call it only after ready has returned true for the same index, since that looks up the condition
// slots used here. Only triggers named by this transition are cleared; others stay set for later
// ones, and bools and numbers are untouched.
void Animator::take(std::size_t index) {
    const AnimatorTransition& transition = stateMachine->transitions()[index];
    for (std::size_t c = 0; c < transition.conditions.size(); ++c) {
        if (Value* slot = plan.conditionSlots[index][c];
            slot != nullptr && slot->type == AnimatorParameterType::Trigger) {
            slot->flag = false;
        }
    }
    if (const int target = plan.targets[index]; target >= 0) {
        stateIndex = target;
        timeInState = 0;
    }
}

void Animator::advance(float seconds) {
    const AnimatorState* current = state();
    if (current == nullptr) {
        return;
    }
    timeInState += seconds * speed * current->speed;
    // A one-shot state's clock stops at its length, so normalizedTime tops out at 1. A looping
    // state's clock runs on past its length, which is what lets an exit time of 1.5 be reached.
    if (!current->loop && current->length > 0) {
        timeInState = std::fmin(timeInState, current->length);
    }
    // A callback-free loop over indices: the plan stays put while the transitions are tried.
    const std::vector<std::size_t>& candidates =
        currentPlan().candidates[static_cast<std::size_t>(stateIndex)];
    for (const std::size_t transition : candidates) {
        if (ready(transition)) {
            take(transition);
            // Stopping here keeps to one change per call; time beyond the exit point is dropped,
            // since take restarts the clock at 0.
            return;
        }
    }
}

void Animator::update() {
    advance(Time::deltaTime());
}

} // namespace engine
