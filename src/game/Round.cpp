#include "src/game/Round.h"

#include "engine/core/Random.h"

namespace lanes {

int Round::randomRemainingPlayers() const {
    // The engine's integer range leaves out its upper end; the round's range includes it.
    return engine::Random::range(minPlayersRemaining, maxPlayersRemaining + 1);
}

} // namespace lanes
