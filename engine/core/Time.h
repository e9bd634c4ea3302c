#pragma once

#include <cstdint>

namespace engine {

// Frame time. Game code reads time only from here, never from the wall clock, so a headless run
// is exact and a test steps frames explicitly.
class Time {
public:
    static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;
    static constexpr float FIXED_DELTA_TIME = 0.02f;

    // Scaled, capped time of the last frame (the fixed step inside fixedUpdate).
    static float deltaTime();
    // Time of the last frame, capped, ignoring the time scale.
    static float unscaledDeltaTime();
    // Scaled time since start-up.
    static double time();
    // Unscaled time since start-up.
    static double unscaledTime();
    static float timeScale();
    // 0 freezes scaled time: tweens, waits and movement stand still.
    static void setTimeScale(float scale);
    static float fixedDeltaTime() { return FIXED_DELTA_TIME; }
    // Frames begun since start-up (1 during the first frame).
    static std::int64_t frameCount();

    // Called by the engine loop at the start of a frame with the real elapsed time.
    static void beginFrame(float elapsedSeconds);
    // The engine loop switches deltaTime to the fixed step while fixed updates run.
    static void setInFixedStep(bool inFixedStep);
    // Back to time zero, scale 1 (tests, process start).
    static void reset();
};

} // namespace engine
