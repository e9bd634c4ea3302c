#pragma once

namespace lanes {

class RaceContext;

// The race's analytics texts, told from the race's events rather than by the racers and walls
// themselves: "categoryShown" when the player reaches a wall, "wallCompleted" and
// "totalWallsCompleted" when the player's wall opens, "answerRejected" with the reason of a turned
// down answer, and "categoryCompleted" once an accepted answer has opened the wall.
class RaceAnalytics {
public:
    // Listens to `race`'s events for as long as it lives.
    static void connect(RaceContext& race);
};

} // namespace lanes
