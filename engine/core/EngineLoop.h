#pragma once

#include <functional>

namespace engine {

// One frame of the engine, in this order: time, input, fixed steps at 0.02 s (fixedUpdate, then
// the fixed-step hooks such as trigger detection), start of new components, update, routines
// waiting for a frame or for seconds, lateUpdate, render, routines waiting for the end of the
// frame, destruction, pending scene load.
class EngineLoop {
public:
    using Hook = std::function<void()>;

    // Runs one frame that took `elapsedSeconds` of real time.
    static void tick(float elapsedSeconds);

    // Called at the input step of every frame (the platform pumps its events, tests inject).
    static void addInputHook(Hook hook);
    // Called after fixedUpdate in every fixed step (physics registers trigger detection here).
    static void addFixedStepHook(Hook hook);
    // Called at the render step of every frame.
    static void addRenderHook(Hook hook);
    // Drops every hook (tests); during a frame, once the frame is over.
    static void clearHooks();
    // True while tick runs (structural changes such as scene loads must wait for the frame's end).
    static bool isInFrame();
};

} // namespace engine
