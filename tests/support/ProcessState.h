#pragma once

namespace lanes::testing {

// The one reset of the process-wide state that tests and benchmarks share between games. Its lower
// parts are EngineState (the engine) and ServicesState (the services and the engine), for the tests
// of folders that do not link the player record.
class ProcessState {
public:
    // Resets the engine's and the services' process-wide state (ServicesState::reset: scenes, loop
    // hooks, time, input, physics, render settings, the quit request, analytics back ends and
    // facades, adverts, the review prompt and the services' configuration), then the player record
    // and the word lists' random generator.
    static void reset();
};

} // namespace lanes::testing
