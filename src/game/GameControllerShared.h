/*
 * Shortcuts to the saved record, the round number, analytics and object visibility. record hands
 * out a reference, so edits change the shared state at once, but code that edits it calls
 * saveRecord afterwards to store them.
 */
#pragma once

// Helpers that the files of GameController share: its record, analytics and display shortcuts.

#include "engine/core/GameObject.h"
#include "src/game/RoundController.h"
#include "src/progression/PersistableStateController.h"
#include "src/services/EventLogger.h"

#include <fmt/format.h>
#include <string>

namespace lanes::game_controller {

inline PersistableState& record() {
    return PersistableStateController::Instance()->PersistableState();
}

inline void saveRecord() {
    PersistableStateController::Instance()->Save();
}

// Pads the completed rounds to five digits, so 42 gives "Level_00042".
inline std::string levelText() {
    return fmt::format("Level_{0:05}", record().roundsCompleted);
}

// Without a controller this gives 0, the same number as on the start screen.
inline int currentRoundNumber() {
    return RoundController::instance ? RoundController::instance->currentRoundNumber : 0;
}

inline void logEvent(const std::string& text) {
    EventLogger::logCustomEvent(text);
}

inline void setShown(engine::GameObject* object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

} // namespace lanes::game_controller
