/*
 * Keeps the chosen way of answering in memory and in the player preferences, and shows or hides
 * the letter circle to match. Waking loads the stored choice; showInput and hideInput then reach
 * the circle through InputLetterCircle::instance and do nothing when there is none.
 */
#include "src/input/InputController.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/input/InputLetterCircle.h"

#include <fmt/format.h>

namespace lanes {

engine::Ref<InputController> InputController::instance;

namespace {

InputType storedInputType() {
    const int stored = engine::PlayerPrefs::getInt(InputController::INPUT_TYPE_KEY, 0);
    if (stored == static_cast<int>(InputType::LetterCircle)) {
        return InputType::LetterCircle;
    }
    if (stored != static_cast<int>(InputType::Keyboard)) {
        engine::Log::warning(fmt::format("Unknown input type {} under \"{}\": using the keyboard", stored,
                                         InputController::INPUT_TYPE_KEY));
    }
    return InputType::Keyboard;
}

} // namespace

void InputController::awake() {
    instance = this;
    // Writes the value straight back, so an unknown stored number such as 7 becomes 0 and is not
    // warned about again on the next launch.
    setInputType(storedInputType());
}

void InputController::setInputType(InputType type) {
    inputType = type;
    engine::PlayerPrefs::setInt(INPUT_TYPE_KEY, static_cast<int>(type));
}

void InputController::showInput(std::string word) {
    InputLetterCircle* circle = InputLetterCircle::instance.get();
    if (circle == nullptr) {
        return;
    }
    const bool useCircle = inputType == InputType::LetterCircle;
    // Enabling comes before the layout below.
    circle->setEnabled(useCircle);
    if (useCircle) {
        circle->initialize(std::move(word));
    }
}

void InputController::hideInput() {
    InputLetterCircle* circle = InputLetterCircle::instance.get();
    if (circle == nullptr) {
        return;
    }
    circle->hideAndClear();
    circle->setEnabled(false);
}

} // namespace lanes
