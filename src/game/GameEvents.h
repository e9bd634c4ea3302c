#pragma once

#include "engine/core/Signal.h"
#include "src/words/Category.h"

#include <string>
#include <vector>

namespace lanes {

class Character;
class PlatformWall;

// A race as it was prepared: its start letter, its categories (one wall each per lane) and the
// racers by lane.
struct RacePrepared {
    char startLetter = 0;
    std::vector<Category> categories;
    std::vector<Character*> racers;
};

// How the player's round ended: its number, the player's place, whether it goes on and the league
// it was raced in.
struct RoundResult {
    int roundNumber = 0;
    int position = 0;
    bool advanced = false;
    int leagueIndex = 0;
};

// A race whose countdown has just ended: its round number and the league it is raced in.
struct RaceStart {
    int roundNumber = 0;
    int leagueIndex = 0;
};

// The player gave up the round, standing at `wall` or (null) between walls.
struct RoundQuit {
    int roundNumber = 0;
    const PlatformWall* wall = nullptr;
};

// The game flow's events that a spectator follows (the analytics, the autoplay view, tests); the
// race's own events are on RaceContext. Listeners connect in the scene builder or, in a test, once
// the scene is built.
struct GameEvents {
    // The start screen is shown for the first time in this scene.
    engine::Signal<> startScreenShown;
    // The player pressed the start button.
    engine::Signal<> startPressed;
    // The race is built and its countdown is about to start.
    engine::Signal<const RacePrepared&> racePrepared;
    // The countdown is over and the racers are about to run.
    engine::Signal<const RaceStart&> raceStarted;
    // The player quit the round, before the wall is taken away.
    engine::Signal<const RoundQuit&> roundQuit;
    // The player skipped the wall numbered `wallNumber` (before it opens).
    engine::Signal<int> wallSkipped;
    // The player's round is decided, before the results screen.
    engine::Signal<const RoundResult&> roundResult;
    // The player pressed continue on the results screen; `roundWon` tells which advert follows.
    engine::Signal<bool> continuePressed;
};

} // namespace lanes
