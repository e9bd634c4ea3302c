#pragma once

#include "src/progression/CharacterStub.h"

#include <string_view>
#include <vector>

namespace lanes {

struct PersistableState;

// The roster of skins in roster order. It must not be empty: its first entry is the fallback skin.
// The operations that depend on the player read the record of PersistableStateController (or a
// fresh record while there is none); the overloads taking a record are for callers that hold one.
class CharacterDatabase {
public:
    std::vector<CharacterStub> characterStubs;

    // The first skin whose key is `key`; the first skin of the list when none is.
    const CharacterStub& getCharacterStub(std::string_view key) const;
    // The skin named by the record's currentCharacter, falling back to the first skin.
    const CharacterStub& getPersistedChosenCharacter() const;
    const CharacterStub& getPersistedChosenCharacter(const PersistableState& state) const;
    // Index in the list of the skin with the stub's key, or 0 when the list lacks it.
    int getCharacterIndex(const CharacterStub& stub) const;
    // The next visible skin from `current` going `direction` (+1 or -1), wrapping round the list;
    // `current` itself when no other skin is visible.
    const CharacterStub& getNextVisible(const CharacterStub& current, int direction) const;
    const CharacterStub& getNextVisible(const CharacterStub& current, int direction,
                                        const PersistableState& state) const;
    // The skin for the next one-time offer: the first one-time-offer skin neither unlocked nor
    // offered yet; once all have been offered, the locked ones in turn by the record's
    // oneTimeOffersShown. Nullptr when every one-time-offer skin is unlocked.
    const CharacterStub* getOneTimeOfferToShow() const;
    const CharacterStub* getOneTimeOfferToShow(const PersistableState& state) const;
};

} // namespace lanes
