#pragma once

namespace engine {

// What the main loop needs from the machine: events, frame time and presentation. The headless
// platform steps fixed frames as fast as it can; the window platform uses real time.
class Platform {
public:
    virtual ~Platform() = default;

    // Pumps the machine's events into Input; false once the user asked to close the game.
    virtual bool pumpEvents() = 0;
    // Real seconds covered by the frame that is about to run.
    virtual float nextFrameSeconds() = 0;
    // Draws the frame (the render step of the frame).
    virtual void present() = 0;
};

} // namespace engine
