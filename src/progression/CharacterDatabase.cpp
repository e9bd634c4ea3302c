/*
 * Finds skins in the roster by key, by position and by what a player record makes visible or still
 * has on offer. The overloads without a record fetch the current one and forward to the overload
 * that takes it, so each rule is written once. Results refer to elements of characterStubs, so
 * they last only until that vector is reallocated or destroyed.
 */
#include "src/progression/CharacterDatabase.h"

#include "src/progression/PersistableState.h"
#include "src/progression/PersistableStateController.h"

#include <algorithm>
#include <cassert>

namespace lanes {

namespace {

const PersistableState& currentRecord() {
    // Static, so the reference returned while there is no controller stays valid after the call.
    static const PersistableState fresh;
    PersistableStateController* controller = PersistableStateController::Instance();
    return controller ? controller->PersistableState() : fresh;
}

bool contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

const CharacterStub& CharacterDatabase::getCharacterStub(std::string_view key) const {
    // The fallback below takes front(), which needs at least one entry.
    assert(!characterStubs.empty() && "the skin roster must not be empty");
    for (const CharacterStub& stub : characterStubs) {
        if (stub.key() == key) {
            return stub;
        }
    }
    return characterStubs.front();
}

const CharacterStub& CharacterDatabase::getPersistedChosenCharacter() const {
    return getPersistedChosenCharacter(currentRecord());
}

const CharacterStub& CharacterDatabase::getPersistedChosenCharacter(const PersistableState& state) const {
    return getCharacterStub(state.currentCharacter);
}

int CharacterDatabase::getCharacterIndex(const CharacterStub& stub) const {
    // Compares keys rather than addresses, so a copy of a stub finds its place too; of duplicate
    // keys, the first wins.
    for (std::size_t i = 0; i < characterStubs.size(); ++i) {
        if (characterStubs[i].key() == stub.key()) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

const CharacterStub& CharacterDatabase::getNextVisible(const CharacterStub& current, int direction) const {
    return getNextVisible(current, direction, currentRecord());
}

const CharacterStub& CharacterDatabase::getNextVisible(const CharacterStub& current, int direction,
                                                       const PersistableState& state) const {
    const int count = static_cast<int>(characterStubs.size());
    const int step = direction < 0 ? -1 : 1;
    const int start = getCharacterIndex(current);
    // Offsets stop at count - 1, so the walk tries each other entry once and does not come back to
    // its start.
    for (int offset = 1; offset < count; ++offset) {
        // Adding count turns a negative remainder into a valid index: with 5 skins, going back
        // from 0 gives -1 % 5 = -1, then (-1 + 5) % 5 = 4.
        const int index = ((start + step * offset) % count + count) % count;
        if (characterStubs[index].isVisible(state)) {
            return characterStubs[index];
        }
    }
    return current;
}

const CharacterStub* CharacterDatabase::getOneTimeOfferToShow() const {
    return getOneTimeOfferToShow(currentRecord());
}

const CharacterStub* CharacterDatabase::getOneTimeOfferToShow(const PersistableState& state) const {
    std::vector<const CharacterStub*> lockedOffers;
    for (const CharacterStub& stub : characterStubs) {
        if (stub.unlockType != CharacterUnlockType::OneTimeOffer || stub.isUnlocked(state)) {
            continue;
        }
        if (!contains(state.oneTimeOfferCharactersShown, stub.key())) {
            return &stub;
        }
        lockedOffers.push_back(&stub);
    }
    if (lockedOffers.empty()) {
        return nullptr;
    }
    // Every locked offer has been made once: they come round again in turn.
    const int count = static_cast<int>(lockedOffers.size());
    // With 3 locked offers and 7 offers shown, the turn is 7 % 3 = 1, the second locked skin.
    const int turn = ((state.oneTimeOffersShown % count) + count) % count;
    return lockedOffers[turn];
}

} // namespace lanes
