#pragma once

#include "src/race/WaitingAI.h"

namespace lanes {

// An opponent that waits at walls like AIRandom, but does not start its wait while it is more than
// `stickiness` of the track ahead of the player: it stands there until the player has come close.
class AISticky : public WaitingAI {
public:
    // How far ahead of the player, as a fraction of the track, it may be when it starts a wait.
    float stickiness = 0.2f;
    // Standing at a wall too far ahead, waiting for the player to catch up.
    bool isWaitingForPlayer = false;

    // Starts the wall's wait, or waits for the player first when too far ahead.
    void wallReached() override;
    // Repeats the start test while waiting for the player (paused or not), then counts the wait
    // (not while paused) and opens the wall when it is over.
    void update() override;

private:
    // Starts the wait when the character is at most `stickiness` ahead of the player.
    void tryStartAnswering();
    // The player's character's progress; 0 when there is no player.
    float playerProgress() const;
};

} // namespace lanes
