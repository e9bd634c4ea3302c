#include "engine/sdl/SdlPlatform.h"

#include "engine/audio/SilentMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/sdl/FramePresenter.h"
#include "engine/sdl/GlRenderTarget.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/ScreenshotWriter.h"
#include "engine/sdl/SdlAudioMixer.h"
#include "engine/sdl/SdlInputMapping.h"

#include <SDL.h>
#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <string_view>
#include <sys/resource.h>
#include <thread>
#include <utility>

namespace engine {
namespace {

constexpr int GL_MAJOR = 3;
constexpr int GL_MINOR = 3;

// Taken while the program's statics are set up, before main: start-up is measured from here.
const std::chrono::steady_clock::time_point PROCESS_START = std::chrono::steady_clock::now();

double processCpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

double peakResidentMegabytes() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_maxrss) / 1024.0;
}

bool isStandInVideo(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Whether SDL may look for a display at all: either the user named a video driver, or an X11 or
// Wayland session is there to be found.
bool mayHaveDisplay(std::string& whyNot) {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
        return true;
    }
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        whyNot = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    return true;
}

void requestContext(int multisamples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GL_MAJOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_MINOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisamples > 0 ? multisamples : 0);
}

// A remembered place that no display shows any more (a monitor unplugged) is forgotten, and a
// remembered size larger than the desktop shrinks to it; a size asked for without a place is kept.
WindowGeometry onDesktop(WindowGeometry geometry) {
    if (geometry.x && geometry.y) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            geometry.width = std::min(geometry.width, usable.w);
            geometry.height = std::min(geometry.height, usable.h);
        }
        bool seen = false;
        for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
            SDL_Rect bounds{};
            const SDL_Point corner{*geometry.x + geometry.width / 2, *geometry.y + geometry.height / 2};
            seen = seen || (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&corner, &bounds));
        }
        if (!seen) {
            geometry.x.reset();
            geometry.y.reset();
        }
    }
    geometry.width = std::max(geometry.width, 1);
    geometry.height = std::max(geometry.height, 1);
    return geometry;
}

struct OpenedWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int samples = 0;
};

// The window with a current OpenGL 3.3 core context of `multisamples` samples per pixel, or of
// none when the driver refuses them.
OpenedWindow createWindow(const WindowSettings& settings, int multisamples, std::string& whyNot) {
    const WindowGeometry geometry = onDesktop(settings.geometry);
    const int x = geometry.x ? *geometry.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = geometry.y ? *geometry.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (geometry.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    std::vector<int> tries{multisamples};
    if (multisamples > 0) {
        tries.push_back(0);
    }
    for (int samples : tries) {
        requestContext(samples);
        SDL_Window* window =
            SDL_CreateWindow(settings.title.c_str(), x, y, geometry.width, geometry.height, flags);
        if (window == nullptr) {
            whyNot = fmt::format("the window could not be made: {0}", SDL_GetError());
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context != nullptr) {
            return {window, context, samples};
        }
        whyNot = fmt::format("no OpenGL {0}.{1} core context could be made ({2}); the game needs a graphics "
                             "driver with OpenGL {0}.{1}, or Mesa's software renderer (Debian package "
                             "libgl1-mesa-dri)",
                             GL_MAJOR, GL_MINOR, SDL_GetError());
        SDL_DestroyWindow(window);
    }
    return {};
}

void closeWindow(OpenedWindow& opened) {
    SDL_GL_DeleteContext(opened.context);
    SDL_DestroyWindow(opened.window);
    opened = {};
}

std::string currentRendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name != nullptr ? name : "";
}

#if defined(__SANITIZE_ADDRESS__)
// The leak check of a sanitizer build runs at exit, after SDL has unloaded the GL driver: what the
// driver still held would look leaked, and its frames could not be named in a suppression. Keeping
// every loaded library in memory keeps that state reachable.
void keepLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void*) {
            if (library->dlpi_name != nullptr && library->dlpi_name[0] != '\0') {
                dlopen(library->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#else
void keepLibrariesLoaded() {}
#endif

void postPointer(const SDL_Event& event, int windowHeight) {
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        const Vec2 point = SdlInputMapping::toScreenPoint(event.motion.x, event.motion.y, windowHeight);
        const bool held = (event.motion.state & SDL_BUTTON_LMASK) != 0;
        Input::post(held ? InputEvent::pointerMove(0, point) : InputEvent::mouseMove(point));
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) {
            return;
        }
        const Vec2 point = SdlInputMapping::toScreenPoint(event.button.x, event.button.y, windowHeight);
        Input::post(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::pointerDown(0, point)
                                                      : InputEvent::pointerUp(0, point));
        return;
    }
    default:
        return;
    }
}

bool repeatsWhenHeld(KeyCode key) {
    return key == KeyCode::Backspace || key == KeyCode::Delete || key == KeyCode::LeftArrow ||
           key == KeyCode::RightArrow;
}

void postKey(const SDL_Event& event) {
    const KeyCode key = SdlInputMapping::keyCodeOf(event.key.keysym.sym);
    if (key == KeyCode::None) {
        return;
    }
    if (event.type == SDL_KEYUP) {
        Input::post(InputEvent::keyUp(key));
        return;
    }
    if (event.key.repeat != 0) {
        if (!repeatsWhenHeld(key)) {
            return;
        }
        // A held key presses again: the release and the press land in frames of their own.
        Input::post(InputEvent::keyUp(key));
    }
    Input::post(InputEvent::keyDown(key));
}

} // namespace

bool SdlPlatform::isSoftwareRenderer(std::string_view rendererName) {
    for (std::string_view software :
         {"llvmpipe", "softpipe", "swrast", "SWR", "Software Rasterizer", "lavapipe"}) {
        if (rendererName.find(software) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<SdlPlatform> SdlPlatform::open(const WindowSettings& settings, std::string& whyNot) {
    if (!mayHaveDisplay(whyNot)) {
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && (driver == nullptr || isStandInVideo(driver))) {
        whyNot = fmt::format("SDL found only its {0} video driver", driver ? driver : "(none)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Multisampling is chosen by what the renderer affords: a software renderer shades every
    // sample, so there the edges stay as they are (shapes and glyphs are smoothed by their shaders).
    OpenedWindow opened = createWindow(settings, settings.multisamples.value_or(0), whyNot);
    if (opened.window != nullptr && !settings.multisamples &&
        epoxy_gl_version() >= GL_MAJOR * 10 + GL_MINOR && !isSoftwareRenderer(currentRendererName())) {
        std::string refused;
        closeWindow(opened);
        opened = createWindow(settings, HARDWARE_MULTISAMPLES, refused);
        if (opened.window == nullptr) {
            whyNot = refused;
        }
    }
    if (opened.window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (epoxy_gl_version() < GL_MAJOR * 10 + GL_MINOR) {
        whyNot = fmt::format("OpenGL {0}.{1} is needed, the driver ({2}) offers {3}", GL_MAJOR, GL_MINOR,
                             currentRendererName(), epoxy_gl_version() / 10.0);
        closeWindow(opened);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const bool vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    std::unique_ptr<SdlPlatform> platform(
        new SdlPlatform(opened.window, opened.context, vsync, opened.samples));
    platform->windowed = onDesktop(settings.geometry);
    platform->windowed.fullScreen = false;
    platform->presenterWanted = settings.presentOnThread;

    std::string noAudio;
    if (std::unique_ptr<SdlAudioMixer> mixer = SdlAudioMixer::open(noAudio)) {
        AudioMixer::install(std::move(mixer));
        platform->ownsAudio = true;
    } else {
        Log::info(fmt::format("No audio device ({0}): the game plays silently", noAudio));
        SilentMixer::install();
    }
    return platform;
}

SdlPlatform::SdlPlatform(SDL_Window* openWindow, void* glContext, bool vsync, int multisamples)
    : window(openWindow), context(glContext), vsyncOn(vsync), samples(multisamples),
      glRenderer(currentRendererName()), renderer(std::make_unique<GlRenderer>()),
      overlay(std::make_unique<ConsoleOverlay>(openWindow, glContext)),
      lastFrame(std::chrono::steady_clock::now()), nextFrameDue(lastFrame) {
    Screen::setSize(width(), height());
    // Typed text always reaches the game: a focused answer field reads it, everything else ignores it.
    SDL_StartTextInput();
}

SdlPlatform::~SdlPlatform() {
    if (ownsAudio) {
        SilentMixer::install();
    }
    // The presenter shows what it was handed and lets go of its context before the main one goes.
    presenter.reset();
    overlay.reset();
    renderer.reset();
    SDL_StopTextInput();
    keepLibrariesLoaded();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlPlatform::startPresenter() {
    // A graphics card's driver already works ahead of the program; a software renderer only
    // rasterises a frame once it is flushed, on threads that belong to its context, so a second
    // context that swaps lets the next frame be drawn while this one is rasterised and shown.
    const char* switched = std::getenv("LANES_PRESENT_THREAD");
    if (samples > 0 || !isSoftwareRenderer(glRenderer) ||
        (switched != nullptr && std::string_view(switched) == "0")) {
        return;
    }
    std::string whyNot;
    presenter = FramePresenter::start(window, context, vsyncOn, whyNot);
    if (!presenter) {
        Log::info(fmt::format("Frames are swapped where they are drawn: {0}", whyNot));
    }
}

int SdlPlatform::width() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return w;
}

int SdlPlatform::height() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return h;
}

void SdlPlatform::setConsoleExecutor(ConsoleOverlay::Executor executor) {
    overlay->setExecutor(std::move(executor));
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        closeRequested = true;
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        // The presenter's hidden drawing window has nothing to say about the game's window.
        if (event.window.windowID != SDL_GetWindowID(window)) {
            return;
        }
        const bool windowedNow = !isFullScreen() &&
                                 (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) == 0 &&
                                 (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) == 0;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // A minimised window may report no area at all: the screen keeps its last size.
            if (width() > 0 && height() > 0) {
                Screen::setSize(width(), height());
            }
            if (windowedNow && event.window.data1 > 0 && event.window.data2 > 0) {
                windowed.width = event.window.data1;
                windowed.height = event.window.data2;
            }
            break;
        case SDL_WINDOWEVENT_MOVED:
            if (windowedNow) {
                windowed.x = event.window.data1;
                windowed.y = event.window.data2;
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested = true;
            break;
        default:
            break;
        }
        return;
    }
    if (handleWindowKey(event)) {
        return;
    }
    if (overlay->handleEvent(event)) {
        return;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        postPointer(event, windowHeight);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        postKey(event);
        break;
    case SDL_TEXTINPUT:
        if (std::string typed = SdlInputMapping::withoutConsoleKeys(event.text.text); !typed.empty()) {
            Input::post(InputEvent::typed(std::move(typed)));
        }
        break;
    default:
        break;
    }
}

bool SdlPlatform::handleWindowKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        return false;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    const bool altEnter =
        (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key != SDLK_F11 && !altEnter) {
        return false;
    }
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        toggleFullScreen();
    }
    return true;
}

void SdlPlatform::toggleFullScreen() {
    const bool full = !isFullScreen();
    if (SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(fmt::format("The window cannot switch to {0}: {1}", full ? "full screen" : "a window",
                                 SDL_GetError()));
        return;
    }
    if (width() > 0 && height() > 0) {
        Screen::setSize(width(), height());
    }
}

bool SdlPlatform::isFullScreen() const {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

WindowGeometry SdlPlatform::geometry() const {
    WindowGeometry now = windowed;
    now.fullScreen = isFullScreen();
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (!now.fullScreen && (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) == 0) {
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &now.width, &now.height);
        now.x = x;
        now.y = y;
    }
    return now;
}

FrameStats SdlPlatform::finishedFrameStats() const {
    FrameStats finished = stats;
    const auto frames = static_cast<double>(std::max<std::size_t>(stats.frameCount(), 1));
    finished.setProcessUse((processCpuSeconds() - cpuAtFirstFrame) / frames, peakResidentMegabytes());
    return finished;
}

void SdlPlatform::scheduleScreenshot(double gameSeconds, std::filesystem::path path) {
    timedShots.push_back({gameSeconds, std::move(path)});
}

void SdlPlatform::quitAfterTimedScreenshots() {
    quitWhenShotsTaken = true;
    if (timedShots.empty()) {
        Application::quit();
    }
}

void SdlPlatform::takeDueScreenshots(int w, int h) {
    const double now = Time::unscaledTime();
    std::vector<TimedShot> due;
    std::erase_if(timedShots, [&](TimedShot& shot) {
        if (shot.gameSeconds > now) {
            return false;
        }
        due.push_back(std::move(shot));
        return true;
    });
    if (due.empty()) {
        return;
    }
    glFinish();
    const std::vector<std::uint8_t> pixels = GlRenderer::readPixels(w, h);
    for (const TimedShot& shot : due) {
        const std::string failure = ScreenshotWriter::writePng(shot.path, w, h, pixels);
        if (failure.empty()) {
            Log::info(fmt::format("Saved a screenshot at {0:.2f} s to {1}", now, shot.path.string()));
        } else {
            Log::error(failure);
        }
    }
    if (quitWhenShotsTaken && timedShots.empty()) {
        Application::quit();
    }
}

bool SdlPlatform::pumpEvents() {
    const auto now = std::chrono::steady_clock::now();
    if (frameStarted) {
        stats.addFrame(std::chrono::duration<double>(now - *frameStarted - sleptThisFrame).count());
    }
    frameStarted = now;
    sleptThisFrame = {};
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(event);
    }
    overlay->runPending();
    return !closeRequested;
}

float SdlPlatform::nextFrameSeconds() {
    const auto now = std::chrono::steady_clock::now();
    float seconds = std::chrono::duration<float>(now - lastFrame).count();
    lastFrame = now;
    if (firstFrame) {
        firstFrame = false;
        seconds = 1.0f / FALLBACK_FRAME_RATE;
    }
    return std::max(seconds, 0.0f);
}

void SdlPlatform::present() {
    const int w = width();
    const int h = height();
    if (w > 0 && h > 0 && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) == 0) {
        // Started with the first frame shown: until then the window's own framebuffer stays the
        // main context's, for those who only draw and read back (benchmarks, rendering tests).
        if (std::exchange(presenterWanted, false)) {
            startPresenter();
        }
        drawFrame(w, h);
        if (presenter) {
            presenter->present();
        } else {
            SDL_GL_SwapWindow(window);
        }
        if (!firstFrameDrawn) {
            noteFirstFrameShown();
        }
    }
    paceFrame();
}

void SdlPlatform::drawFrame(int w, int h) {
    if (presenter) {
        renderer->render(w, h, &presenter->beginFrame(w, h));
    } else {
        renderer->render(w, h);
    }
    takeDueScreenshots(w, h);
    overlay->draw();
}

void SdlPlatform::noteFirstFrameShown() {
    // Start-up lasts until the first frame is on the screen, not only handed to the presenter.
    if (presenter) {
        presenter->waitUntilShown();
    }
    firstFrameDrawn = true;
    stats.setStartUpSeconds(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - PROCESS_START).count());
    cpuAtFirstFrame = processCpuSeconds();
}

void SdlPlatform::paceFrame() {
    if (vsyncOn && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) == 0) {
        // The swap already waited for the display (or, with the presenter thread, the wait for a
        // picture the presenter has done with).
        return;
    }
    const int target = Application::targetFrameRate();
    const int rate = target > 0 ? target : FALLBACK_FRAME_RATE;
    nextFrameDue += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    const auto now = std::chrono::steady_clock::now();
    if (nextFrameDue > now) {
        std::this_thread::sleep_until(nextFrameDue);
        sleptThisFrame += std::chrono::steady_clock::now() - now;
    } else {
        // A slow frame does not make the following ones rush to catch up.
        nextFrameDue = now;
    }
}

std::string SdlPlatform::saveScreenshot(const std::filesystem::path& path) {
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0) {
        return "the window has no area to take a screenshot of";
    }
    if (presenter) {
        // Drawn into the picture the next frame will take; nothing is shown.
        renderer->render(w, h, &presenter->beginFrame(w, h));
    } else {
        renderer->render(w, h);
    }
    glFinish();
    return ScreenshotWriter::writePng(path, w, h, GlRenderer::readPixels(w, h));
}

std::vector<std::uint8_t> SdlPlatform::readShownFrame(int& shownWidth, int& shownHeight) {
    shownWidth = 0;
    shownHeight = 0;
    return presenter ? presenter->readShownFrame(shownWidth, shownHeight) : std::vector<std::uint8_t>{};
}

} // namespace engine
