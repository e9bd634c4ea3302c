#pragma once

namespace lanes::testing {

// The services' part of the reset of process-wide state, for tests of the services and below.
class ServicesState {
public:
    // Resets the engine's state (EngineState::reset), then the analytics back ends and facades,
    // adverts, the review prompt, the round's success flag and the services' configuration.
    static void reset();
};

} // namespace lanes::testing
