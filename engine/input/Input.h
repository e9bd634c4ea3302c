#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// The frame's view of the keyboard, mouse and touch screen. Screen points are window pixels with
// the origin at the bottom-left corner and y growing upwards (the platform flips its own
// top-left coordinates). The primary mouse button counts as finger 0, so game code reads touches
// only.
//
// Events wait in a queue of steps; `beginFrame` (the input step of every frame) applies exactly
// one step, so a press and its release never fall into the same frame. The platform `post`s what
// it receives between frames, which shares a step as long as nothing in it conflicts; a test or
// the bot `queue`s whole steps of its own.
class Input {
public:
    // Advances to a new frame: forgets last frame's key presses, releases and typed text, drops
    // touches that ended, marks the others stationary, then applies the next queued step.
    static void beginFrame();
    // Forgets every touch, key, queued step and the mouse (tests, scene restarts).
    static void reset();

    // Number of fingers on the screen this frame, those that ended this frame included.
    static int touchCount();
    // The touch at `index` (0 to touchCount() - 1), in the order the fingers went down.
    static const Touch& getTouch(int index);
    static const std::vector<Touch>& touches();

    // The last known pointer position (the mouse, or finger 0).
    static Vec2 mousePosition();
    // True once the platform has reported a hovering mouse (never for scripted input).
    static bool mousePresent();
    // Button 0 only: held this frame, pressed this frame, released this frame.
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);

    // Held this frame.
    static bool getKey(KeyCode key);
    // Went down this frame.
    static bool getKeyDown(KeyCode key);
    // Went up this frame.
    static bool getKeyUp(KeyCode key);
    static bool anyKeyDown();
    // The characters typed this frame, UTF-8 (empty when nothing was typed).
    static const std::string& inputString();

    // The platform reports one event; it is applied at the next frame that has room for it.
    static void post(const InputEvent& event);

    // Queues one frame's worth of events, applied together after everything queued before.
    static void queueStep(std::vector<InputEvent> events);
    // A tap at `point`: the finger goes down in one frame and up in the next.
    static void queuePress(Vec2 point);
    // A finger goes down at the first point, moves through the others one frame each and lifts
    // at the last one. An empty path queues nothing.
    static void queueDrag(const std::vector<Vec2>& path);
    // Typed text arriving in one frame.
    static void queueText(std::string utf8);
    // A key goes down in one frame and up in the next.
    static void queueKeyPress(KeyCode key);
    // Frames in which nothing happens (the queue waits).
    static void queueIdleFrames(int frames);
    // Steps not yet applied.
    static std::size_t pendingSteps();
};

} // namespace engine
