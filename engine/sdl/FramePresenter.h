#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct SDL_Window;

namespace engine {

class GlRenderTarget;
class GlShader;

// Shows the window's frames from a thread of its own, so that a software renderer rasterises and
// swaps one frame while the main thread already draws the next. The main thread draws each frame
// into an off-screen picture (`beginFrame`) and hands it over (`present`); the presenter thread,
// with a second context that shares the main context's textures, waits until the picture is drawn,
// copies it over the window and swaps. The pictures follow the frame's size. Made, used and
// destroyed on the main thread with the main context current.
class FramePresenter {
public:
    // Off-screen pictures: one being drawn while the other is shown, with one depth buffer.
    static constexpr std::size_t PICTURES = 2;

    // Starts the presenter thread with a context shared with `mainContext` (current on the calling
    // thread with `window`; from now on current with a hidden window, the shown window going to the
    // presenter thread); nullptr and the reason in `whyNot`, everything as it was, when the shared
    // context or its copy program cannot be made. `vsync` asks the swaps to wait for the display.
    static std::unique_ptr<FramePresenter> start(SDL_Window* window, void* mainContext, bool vsync,
                                                 std::string& whyNot);
    // Waits until the frames handed over are on screen, then stops the thread and frees its
    // context and the pictures.
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // The picture to draw the next frame into, `width` by `height` pixels, bound for drawing.
    // Waits while that picture is still being shown. Drawing it again without `present` is fine.
    const GlRenderTarget& beginFrame(int width, int height);
    // Hands the picture of the last `beginFrame` to the presenter thread to be shown.
    void present();
    // Waits until every frame handed over is on screen.
    void waitUntilShown();
    // What the window shows: the last frame shown, copied over the window's framebuffer once more
    // and read back as RGBA rows, top row first, with its width and height; empty before any frame.
    std::vector<std::uint8_t> readShownFrame(int& width, int& height);

private:
    struct Picture {
        std::unique_ptr<GlRenderTarget> target;
        // Set once the presenter thread has read the picture for its last showing.
        void* readDone = nullptr;
        bool queued = false;
    };
    struct Showing {
        std::size_t picture;
        unsigned texture;
        void* drawn;
        int width;
        int height;
    };
    struct ReadBack {
        bool wanted = false;
        bool done = false;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
    };

    FramePresenter(SDL_Window* shownWindow, SDL_Window* hiddenWindow, void* drawingContext, void* ownContext);
    void run(bool vsync, std::promise<std::string>& ready);
    bool setUpThread(bool vsync, std::string& whyNot);
    void tearDownThread();
    // The shared depth buffer, made `width` by `height` if it is not.
    unsigned depthOfSize(int width, int height);
    void show(const Showing& showing);
    void copyToWindow(unsigned texture, int width, int height);
    void readBackOnThread();
    bool readBackDue() const { return readBack.wanted && !readBack.done; }
    // Every frame handed over is on screen; with `lock` held.
    bool allShown() const { return toShow.empty() && !showingNow; }

    SDL_Window* window;
    // Hidden, so that the main context has a window of its own to be current with.
    SDL_Window* drawingWindow;
    void* mainContext;
    void* context;
    std::thread thread;

    // Main thread only.
    std::size_t drawing = 0;
    // The depth buffer both pictures draw with, and its size.
    unsigned depthBuffer = 0;
    int depthWidth = 0;
    int depthHeight = 0;

    // Shared with the presenter thread, behind `lock`.
    std::mutex lock;
    std::condition_variable changed;
    std::array<Picture, PICTURES> pictures;
    std::deque<Showing> toShow;
    bool showingNow = false;
    std::optional<Showing> lastShown;
    ReadBack readBack;
    bool stopping = false;

    // Presenter thread only.
    std::unique_ptr<GlShader> copyShader;
    unsigned vertexArray = 0;
    bool contextCurrent = false;
};

} // namespace engine
