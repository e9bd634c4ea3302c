#pragma once

namespace lanes {

// One round of a tournament: a race of `playersInRound` racers presented as a heat of a field that
// still holds between `minPlayersRemaining` and `maxPlayersRemaining` players.
struct Round {
    int minPlayersRemaining = 0;
    int maxPlayersRemaining = 0;
    // Racers in this round's race (2 to 5).
    int playersInRound = 0;
    // Racers of the race who drop out.
    int playersEliminated = 0;

    // Finishing positions 1 to playersAdvancing() go on to the next round.
    int playersAdvancing() const { return playersInRound - playersEliminated; }
    // A remaining-players count for this round, uniform over both ends of its range.
    int randomRemainingPlayers() const;
};

} // namespace lanes
