#pragma once

#include "src/progression/CharacterModelTemplate.h"
#include "src/progression/CharacterUnlockType.h"

#include <cstdint>
#include <string>

namespace lanes {

struct PersistableState;

// One skin of the roster: its model, its price in diamonds and how it is unlocked.
struct CharacterStub {
    CharacterModelTemplate character;
    std::int32_t price = 0;
    CharacterUnlockType unlockType = CharacterUnlockType::UnlockedFromStart;
    std::string title;

    // The skin's key: the object name of its model.
    const std::string& key() const { return character.name(); }

    // Unlocked from the start, or named in the record's unlockedCharacters.
    bool isUnlocked(const PersistableState& state) const;
    // As above, on the record of PersistableStateController (a fresh record when there is none).
    bool isUnlocked() const;
    // Shown in the roster: every kind but a one-time-offer skin that has not been unlocked.
    bool isVisible(const PersistableState& state) const;
    bool isVisible() const;
};

} // namespace lanes
