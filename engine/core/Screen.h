#pragma once

namespace engine {

// Size of the game's screen in pixels (the window, or the headless screen). The platform sets it;
// user-interface layout reads it.
class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int width();
    static int height();
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
    static void setSize(int width, int height);
};

} // namespace engine
