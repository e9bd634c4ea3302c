#include "engine/sdl/SdlPlatform.h"

#include "engine/audio/SilentMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/ScreenshotWriter.h"
#include "engine/sdl/SdlAudioMixer.h"
#include "engine/sdl/SdlInputMapping.h"

#include <SDL.h>
#include <cstdlib>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <string_view>
#include <thread>

namespace engine {
namespace {

constexpr int GL_MAJOR = 3;
constexpr int GL_MINOR = 3;
constexpr int MULTISAMPLES = 4;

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

void requestContext(bool multisampled) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GL_MAJOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_MINOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisampled ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisampled ? MULTISAMPLES : 0);
}

// The window with a current context; smooth edges when the driver offers multisampling.
std::pair<SDL_Window*, SDL_GLContext> createWindow(const WindowSettings& settings, std::string& whyNot) {
    for (bool multisampled : {true, false}) {
        requestContext(multisampled);
        SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (window == nullptr) {
            whyNot = SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context != nullptr) {
            return {window, context};
        }
        whyNot = SDL_GetError();
        SDL_DestroyWindow(window);
    }
    return {nullptr, nullptr};
}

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
    auto [window, context] = createWindow(settings, whyNot);
    if (window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (epoxy_gl_version() < GL_MAJOR * 10 + GL_MINOR) {
        whyNot = fmt::format("OpenGL {0}.{1} is needed, the driver offers {2}", GL_MAJOR, GL_MINOR,
                             epoxy_gl_version() / 10.0);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const bool vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(window, context, vsync));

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

SdlPlatform::SdlPlatform(SDL_Window* window, void* context, bool vsync)
    : window(window), context(context), vsyncOn(vsync), renderer(std::make_unique<GlRenderer>()),
      overlay(std::make_unique<ConsoleOverlay>(window, context)), lastFrame(std::chrono::steady_clock::now()),
      nextFrameDue(lastFrame) {
    Screen::setSize(width(), height());
    // Typed text always reaches the game: a focused answer field reads it, everything else ignores it.
    SDL_StartTextInput();
}

SdlPlatform::~SdlPlatform() {
    if (ownsAudio) {
        SilentMixer::install();
    }
    overlay.reset();
    renderer.reset();
    SDL_StopTextInput();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            Screen::setSize(width(), height());
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            closeRequested = true;
        }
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

bool SdlPlatform::pumpEvents() {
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
    renderer->render(width(), height());
    overlay->draw();
    SDL_GL_SwapWindow(window);
    paceFrame();
}

void SdlPlatform::paceFrame() {
    if (vsyncOn) {
        // The swap already waited for the display.
        return;
    }
    const int target = Application::targetFrameRate();
    const int rate = target > 0 ? target : FALLBACK_FRAME_RATE;
    nextFrameDue += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    const auto now = std::chrono::steady_clock::now();
    if (nextFrameDue > now) {
        std::this_thread::sleep_until(nextFrameDue);
    } else {
        // A slow frame does not make the following ones rush to catch up.
        nextFrameDue = now;
    }
}

std::string SdlPlatform::saveScreenshot(const std::filesystem::path& path) {
    const int w = width();
    const int h = height();
    renderer->render(w, h);
    glFinish();
    return ScreenshotWriter::writePng(path, w, h, GlRenderer::readPixels(w, h));
}

} // namespace engine
