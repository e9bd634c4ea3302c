/*
 * Works out from a player record whether a skin is unlocked and whether the roster shows it.
 * Visibility builds on the unlock test, and the overloads without a record pass on the current
 * one.
 */
#include "src/progression/CharacterStub.h"

#include "src/progression/PersistableState.h"
#include "src/progression/PersistableStateController.h"

#include <algorithm>

namespace lanes {

namespace {

const PersistableState& currentRecord() {
    static const PersistableState fresh;
    PersistableStateController* controller = PersistableStateController::Instance();
    return controller ? controller->PersistableState() : fresh;
}

} // namespace

bool CharacterStub::isUnlocked(const PersistableState& state) const {
    if (unlockType == CharacterUnlockType::UnlockedFromStart) {
        return true;
    }
    // For the other kinds, only the key's presence in the list counts, however the skin was
    // earned.
    return std::find(state.unlockedCharacters.begin(), state.unlockedCharacters.end(), key()) !=
           state.unlockedCharacters.end();
}

bool CharacterStub::isUnlocked() const {
    return isUnlocked(currentRecord());
}

bool CharacterStub::isVisible(const PersistableState& state) const {
    // The unlock list is searched only for one-time-offer skins.
    return unlockType != CharacterUnlockType::OneTimeOffer || isUnlocked(state);
}

bool CharacterStub::isVisible() const {
    return isVisible(currentRecord());
}

} // namespace lanes
