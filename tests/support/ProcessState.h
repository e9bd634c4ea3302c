#pragma once

namespace lanes::testing {

// The one reset of the process-wide state that tests and benchmarks share between games.
class ProcessState {
public:
    // Resets the engine's and the services' process-wide state: scenes, loop hooks, time, input,
    // physics, render settings, the quit request, analytics back ends and facades, adverts, the
    // review prompt, the player record and the services' configuration.
    static void reset();
};

} // namespace lanes::testing
