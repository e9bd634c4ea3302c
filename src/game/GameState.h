#pragma once

namespace lanes {

// Where the game flow stands in one race. The values are fixed: analytics and the debug console
// report them as numbers.
enum class GameState : int {
    Menu = 0,
    CountdownStarted = 1,
    GameStarted = 2,
    EndGame = 3,
    GameOver = 4,
};

} // namespace lanes
