#pragma once

#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/sdl/ConsoleOverlay.h"
#include "engine/sdl/FrameStats.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

class FramePresenter;
class GlRenderer;

// Where the window stands on the desktop and how big it is, in window points; a position is
// absent when the desktop chooses it.
struct WindowGeometry {
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    std::optional<int> x;
    std::optional<int> y;
    bool fullScreen = false;
};

// How the window opens.
struct WindowSettings {
    WindowGeometry geometry;
    std::string title = "Letter Lanes";
    bool vsync = true;
    // Samples per pixel for smooth edges: absent lets the renderer choose (none on a software
    // renderer, where they cost more than the rest of the frame; 4 on a graphics card).
    std::optional<int> multisamples;
    // Shows frames from a thread of their own, from the first frame presented on, where that pays
    // (a software renderer without multisampling); the environment variable
    // LANES_PRESENT_THREAD=0 turns it off too.
    bool presentOnThread = true;
};

// The platform of a real window: an SDL2 window with an OpenGL 3.3 core context, real frame time
// (paced by vsync, or by the target frame rate where vsync is missing), the mouse as finger 0,
// keys and typed text into Input, the window's size into Screen, SDL_mixer audio (silent without
// an audio device) and the debug console overlay. Closing the window ends the loop.
class SdlPlatform : public Platform {
public:
    // Frame pace when neither vsync nor a target frame rate sets one.
    static constexpr int FALLBACK_FRAME_RATE = 60;

    // Samples per pixel used on a graphics card unless the settings say otherwise.
    static constexpr int HARDWARE_MULTISAMPLES = 4;

    // Opens the window, its renderer and the audio; nullptr and the reason in `whyNot` when the
    // machine has no display (SDL's off-screen and dummy drivers count as none unless
    // SDL_VIDEODRIVER names them) or no OpenGL 3.3 context can be made (the reason names what is
    // missing).
    static std::unique_ptr<SdlPlatform> open(const WindowSettings& settings, std::string& whyNot);
    ~SdlPlatform() override;
    // True for the names of renderers that draw on the processor (Mesa's llvmpipe, softpipe...).
    static bool isSoftwareRenderer(std::string_view rendererName);
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool pumpEvents() override;
    float nextFrameSeconds() override;
    void present() override;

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
    // Samples per pixel of the window's picture (0: no multisampling).
    int multisamples() const { return samples; }
    // The SDL window the game is shown in.
    SDL_Window* nativeWindow() const { return window; }
    // True when frames are shown from the presenter thread rather than swapped where they are drawn.
    bool presentsOnThread() const { return presenter != nullptr; }
    // What the window shows: the last frame presented, as RGBA rows, top row first, with its size
    // (the frame's, which lags a resize by a frame); empty when nothing was presented yet or the
    // frames are swapped where they are drawn.
    std::vector<std::uint8_t> readShownFrame(int& shownWidth, int& shownHeight);
    // The OpenGL renderer's name as the driver gives it ("llvmpipe (LLVM 15.0.6, 256 bits)").
    const std::string& rendererName() const { return glRenderer; }

    // The frames drawn so far; the frame-rate readout reads framesPerSecond().
    const FrameStats& frameStats() const { return stats; }
    // The frame statistics with the process's CPU time per frame and peak memory filled in.
    FrameStats finishedFrameStats() const;

    // Saves the picture of the first frame drawn at or after `gameSeconds` of game time
    // (Time::unscaledTime) as a PNG at `path`; failures are logged.
    void scheduleScreenshot(double gameSeconds, std::filesystem::path path);
    // Asks the application to quit once the last scheduled screenshot is taken (at once when none
    // is left).
    void quitAfterTimedScreenshots();
    // Forgets the scheduled screenshots not taken yet.
    void cancelTimedScreenshots() { timedShots.clear(); }
    // Screenshots scheduled that were not taken yet.
    std::size_t pendingScreenshots() const { return timedShots.size(); }

    // Switches between a window and the whole screen (F11 and Alt+Enter do this too).
    void toggleFullScreen();
    bool isFullScreen() const;
    // The window's size and place as they are now (the size before full screen while it is full
    // screen), for opening it the same way next time.
    WindowGeometry geometry() const;

    // Hands one SDL event to the console and Input as pumpEvents does (tests feed their own).
    void handleEvent(const SDL_Event& event);

private:
    struct TimedShot {
        double gameSeconds;
        std::filesystem::path path;
    };

    SdlPlatform(SDL_Window* openWindow, void* glContext, bool vsync, int multisamples);
    void startPresenter();
    void drawFrame(int w, int h);
    void noteFirstFrameShown();
    void paceFrame();
    void takeDueScreenshots(int w, int h);
    // True when the key is one the window handles itself (full screen).
    bool handleWindowKey(const SDL_Event& event);

    SDL_Window* window;
    void* context;
    bool vsyncOn;
    int samples;
    std::string glRenderer;
    bool closeRequested = false;
    bool ownsAudio = false;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<ConsoleOverlay> overlay;
    std::unique_ptr<FramePresenter> presenter;
    bool presenterWanted = false;
    std::chrono::steady_clock::time_point lastFrame;
    std::chrono::steady_clock::time_point nextFrameDue;
    bool firstFrame = true;
    FrameStats stats;
    std::optional<std::chrono::steady_clock::time_point> frameStarted;
    std::chrono::steady_clock::duration sleptThisFrame{0};
    double cpuAtFirstFrame = 0;
    bool firstFrameDrawn = false;
    std::vector<TimedShot> timedShots;
    bool quitWhenShotsTaken = false;
    WindowGeometry windowed;
};

} // namespace engine
