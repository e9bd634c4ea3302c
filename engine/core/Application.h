#pragma once

namespace engine {

// Process-wide settings and the request to quit.
class Application {
public:
    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);
    // Asks the main loop to stop after the current frame.
    static void quit();
    static bool isQuitRequested();
    static void resetQuitRequest();
};

} // namespace engine
