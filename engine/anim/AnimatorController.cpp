/*
 * Builds up and searches a state machine: the add methods append to their lists and return the
 * controller so that calls can be chained, and the find methods search by name from the front.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

AnimatorController& AnimatorController::addParameter(AnimatorParameter parameter) {
    // Checking first keeps parameter names unique, so an Animator starts each slot from a single
    // declaration.
    if (findParameter(parameter.name) == nullptr) {
        declared.push_back(std::move(parameter));
    }
    return *this;
}

AnimatorController& AnimatorController::addParameter(std::string name, AnimatorParameterType type) {
    AnimatorParameter parameter;
    parameter.name = std::move(name);
    parameter.type = type;
    return addParameter(std::move(parameter));
}

AnimatorController& AnimatorController::addState(AnimatorState state) {
    stateList.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::addTransition(AnimatorTransition transition) {
    transitionList.push_back(std::move(transition));
    return *this;
}

const AnimatorParameter* AnimatorController::findParameter(std::string_view name) const {
    const auto found =
        std::find_if(declared.begin(), declared.end(), [name](const auto& p) { return p.name == name; });
    // The pointer leads into the vector, so a later addParameter may leave it dangling.
    return found != declared.end() ? &*found : nullptr;
}

const AnimatorState* AnimatorController::findState(std::string_view name) const {
    const auto found =
        std::find_if(stateList.begin(), stateList.end(), [name](const auto& s) { return s.name == name; });
    return found != stateList.end() ? &*found : nullptr;
}

} // namespace engine
