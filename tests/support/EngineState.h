#pragma once

namespace lanes::testing {

// The engine's part of the reset of process-wide state, for tests that use the engine only.
class EngineState {
public:
    // Resets the engine's process-wide state: scenes, loop hooks, time, input, physics, render
    // settings and the quit request.
    static void reset();
};

} // namespace lanes::testing
