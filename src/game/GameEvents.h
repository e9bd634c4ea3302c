#pragma once

#include "engine/core/Signal.h"
#include "src/words/Category.h"

#include <string>
#include <vector>

namespace lanes {

class Character;

// A race as it was prepared: its start letter, its categories (one wall each per lane) and the
// racers by lane.
struct RacePrepared {
    char startLetter = 0;
    std::vector<Category> categories;
    std::vector<Character*> racers;
};

// How the player's round ended: its number, the player's place and whether it goes on.
struct RoundResult {
    int roundNumber = 0;
    int position = 0;
    bool advanced = false;
};

// The game flow's events that a spectator follows (the analytics, the autoplay view, tests); the
// race's own events are on RaceContext. Listeners connect in the scene builder or, in a test, once
// the scene is built.
struct GameEvents {
    // The race is built and its countdown is about to start.
    engine::Signal<const RacePrepared&> racePrepared;
    // The player skipped the wall numbered `wallNumber` (before it opens).
    engine::Signal<int> wallSkipped;
    // The player's round is decided, before the results screen.
    engine::Signal<const RoundResult&> roundResult;
};

} // namespace lanes
