#pragma once

#include "src/progression/PersistableState.h"

#include <memory>
#include <string>

namespace lanes {

// Owns the one player record for the life of the process and stores it in PlayerPrefs under
// "PersistableStateKey". Every writer changes fields of PersistableState() in place and calls Save()
// at once. A stored text that cannot be read is moved to "PersistableStateKey.unreadable-<timestamp>"
// with a warning and the game goes on with a fresh record. Main thread only.
class PersistableStateController {
public:
    static constexpr const char* PERSISTABLE_STATE_KEY = "PersistableStateKey";

    // The controller made by Create(), or nullptr before it.
    static PersistableStateController* Instance();

    // Makes the controller, makes it Instance() and loads the record. Called once at boot; a later
    // call (tests) replaces the controller with one that reads the store again.
    static void Create();

    // Drops the controller so that Instance() is nullptr again (tests).
    static void resetForTests();

    // The record in memory; callers read and change its fields in place and keep no copies.
    lanes::PersistableState& PersistableState() { return state; }

    // Writes the whole record under "PersistableStateKey"; the write is on disk when this returns.
    void Save();

private:
    PersistableStateController() = default;

    // Reads the record from the store, or starts a fresh one; does not save.
    void Load();
    // Moves an unreadable stored text to a key of its own so that nothing is lost.
    void keepUnreadable(const std::string& text);

    lanes::PersistableState state;

    static std::unique_ptr<PersistableStateController> instance;
};

} // namespace lanes
