#pragma once

#include "engine/core/Template.h"

#include <memory>

namespace lanes {

class AI;
class AIDatabase;
class ConfigFile;

// The opponent behaviour templates (a named object holding an AIRandom or an AISticky with its
// waits) and the behaviour database read from opponents.json.
class OpponentPrefabs {
public:
    // A random opponent waiting [minWaitTime, maxWaitTime] seconds at each wall.
    static engine::Template<AI> randomTemplate(float minWaitTime, float maxWaitTime);
    // A sticky opponent with the same waits that does not run more than `stickiness` ahead.
    static engine::Template<AI> stickyTemplate(float minWaitTime, float maxWaitTime, float stickiness);
    // The database of `opponents` (opponents.json): "required" is one behaviour and "behaviours" a
    // list, each {"kind": "random" | "sticky", "minWaitTime", "maxWaitTime", "stickiness"?}.
    // Throws ConfigError naming the file and field for a malformed entry.
    static std::shared_ptr<AIDatabase> aiDatabase(const ConfigFile& opponents);
};

} // namespace lanes
