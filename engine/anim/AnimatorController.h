#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A parameter an Animator keeps, with its starting value.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A state plays one named clip of `length` seconds, once or looping.
struct AnimatorState {
    std::string name;
    std::string clip;
    float length = 1;
    bool loop = true;
    float speed = 1;
};

enum class AnimatorConditionMode {
    If,       // a bool is true or a trigger is set
    IfNot,    // a bool is false
    Greater,  // a number is above the threshold
    Less,     // a number is below the threshold
    Equals,   // an integer equals the threshold
    NotEqual, // an integer differs from the threshold
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// A move from one state (or, with `from` empty, from any other state) to `to` once every
// condition holds. A transition with an exit time waits until its state has played that many
// times its length (1: once through); one with no conditions waits for exit time 1 at least.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
};

// The state machine that animators of one model kind share: its parameters, its states (the
// first added is where an animator starts) and the transitions between them.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller") : controllerName(std::move(name)) {}

    const std::string& name() const { return controllerName; }

    // Declares a parameter; a name declared twice keeps its first declaration.
    AnimatorController& addParameter(AnimatorParameter parameter);
    AnimatorController& addParameter(std::string name, AnimatorParameterType type);
    AnimatorController& addState(AnimatorState state);
    AnimatorController& addTransition(AnimatorTransition transition);

    const std::vector<AnimatorParameter>& parameters() const { return declared; }
    const std::vector<AnimatorState>& states() const { return stateList; }
    const std::vector<AnimatorTransition>& transitions() const { return transitionList; }
    const AnimatorParameter* findParameter(std::string_view name) const;
    const AnimatorState* findState(std::string_view name) const;
    // The first state added, or nullptr.
    const AnimatorState* defaultState() const { return stateList.empty() ? nullptr : &stateList.front(); }

private:
    std::string controllerName;
    std::vector<AnimatorParameter> declared;
    std::vector<AnimatorState> stateList;
    std::vector<AnimatorTransition> transitionList;
};

} // namespace engine
