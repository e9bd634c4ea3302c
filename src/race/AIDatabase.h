#pragma once

#include "engine/core/Template.h"

#include <memory>
#include <vector>

namespace lanes {

class AI;

// The opponent behaviours: a required one that every race with an opponent includes and a list to
// draw the others from (which may also hold the required one). Templates are shared by pointer so
// that the required one can be recognised in the list.
class AIDatabase {
public:
    using AITemplate = std::shared_ptr<const engine::Template<AI>>;

    AITemplate requiredAi;
    std::vector<AITemplate> ais;

    // The behaviours for a race with `aiCount` opponents: requiredAi first, then distinct others drawn
    // at random from `ais`. Never repeats a template; with aiCount 0 or 1 it is [requiredAi]. When the
    // list holds too few templates, it returns what there is and warns.
    std::vector<engine::Template<AI>> getRandomAIs(int aiCount) const;
};

} // namespace lanes
