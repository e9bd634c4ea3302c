#pragma once

#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/sdl/ConsoleOverlay.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class GlRenderer;

// How the window opens.
struct WindowSettings {
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    std::string title = "Letter Lanes";
    bool vsync = true;
};

// The platform of a real window: an SDL2 window with an OpenGL 3.3 core context, real frame time
// (paced by vsync, or by the target frame rate where vsync is missing), the mouse as finger 0,
// keys and typed text into Input, the window's size into Screen, SDL_mixer audio (silent without
// an audio device) and the debug console overlay. Closing the window ends the loop.
class SdlPlatform : public Platform {
public:
    // Frame pace when neither vsync nor a target frame rate sets one.
    static constexpr int FALLBACK_FRAME_RATE = 60;

    // Opens the window, its renderer and the audio; nullptr and the reason in `whyNot` when the
    // machine has no display (SDL's off-screen and dummy drivers count as none unless
    // SDL_VIDEODRIVER names them).
    static std::unique_ptr<SdlPlatform> open(const WindowSettings& settings, std::string& whyNot);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool pumpEvents() override;
    float nextFrameSeconds() override;
    void present() override;
    bool isHeadless() const override { return false; }

    // Draws the current state of the scenes once more and writes it as a PNG at `path`. Empty on
    // success, else the reason.
    std::string saveScreenshot(const std::filesystem::path& path);
    // Sets what runs the lines typed into the console overlay.
    void setConsoleExecutor(ConsoleOverlay::Executor executor);
    ConsoleOverlay& console() { return *overlay; }
    // The framebuffer's size in pixels.
    int width() const;
    int height() const;
    // True when swaps wait for the display's refresh.
    bool hasVsync() const { return vsyncOn; }

    // Hands one SDL event to the console and Input as pumpEvents does (tests feed their own).
    void handleEvent(const SDL_Event& event);

private:
    SdlPlatform(SDL_Window* window, void* context, bool vsync);
    void paceFrame();

    SDL_Window* window;
    void* context;
    bool vsyncOn;
    bool closeRequested = false;
    bool ownsAudio = false;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<ConsoleOverlay> overlay;
    std::chrono::steady_clock::time_point lastFrame;
    std::chrono::steady_clock::time_point nextFrameDue;
    bool firstFrame = true;
};

} // namespace engine
