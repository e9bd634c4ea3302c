#pragma once

namespace lanes {

struct GameEvents;

// The game flow's analytics, told from the game's events rather than by the controller itself:
// the start screen and start button, the race's start, a quit, the round's result and the continue
// button, each with the events and texts the analytics backends expect.
class GameAnalytics {
public:
    // Listens to `events` for as long as they live.
    static void connect(GameEvents& events);
};

} // namespace lanes
