#include "engine/sdl/FramePresenter.h"

#include "engine/core/Log.h"
#include "engine/sdl/GlRenderTarget.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/GlShader.h"

#include <SDL.h>
#include <algorithm>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// One triangle that covers the whole window; each pixel takes the picture's texel under it.
constexpr const char* COPY_VERTEX = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* COPY_FRAGMENT = R"(#version 330 core
uniform sampler2D picture;
out vec4 color;
void main() {
    color = vec4(texelFetch(picture, ivec2(gl_FragCoord.xy), 0).rgb, 1.0);
}
)";

// A frame the driver has not finished in this long is shown as it stands rather than never.
constexpr GLuint64 DRAWN_TIMEOUT_NS = 2'000'000'000;

GLsync syncOf(void* sync) {
    return static_cast<GLsync>(sync);
}

} // namespace

std::unique_ptr<FramePresenter> FramePresenter::start(SDL_Window* window, void* mainContext, bool vsync,
                                                      std::string& whyNot) {
    // The window can be current on one thread only (EGL insists), so the main context, which
    // draws only into pictures from now on, is made current with a hidden window of its own.
    SDL_Window* hidden =
        SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR);
    if (hidden == nullptr) {
        whyNot = fmt::format("no hidden window for drawing could be made ({0})", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext own = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (own == nullptr) {
        whyNot = fmt::format("no second context sharing the first could be made ({0})", SDL_GetError());
    } else if (SDL_GL_MakeCurrent(hidden, static_cast<SDL_GLContext>(mainContext)) != 0) {
        whyNot = fmt::format("the drawing context cannot move to a hidden window ({0})", SDL_GetError());
    }
    std::unique_ptr<FramePresenter> presenter(new FramePresenter(window, hidden, mainContext, own));
    if (whyNot.empty()) {
        std::promise<std::string> ready;
        std::future<std::string> failure = ready.get_future();
        FramePresenter* self = presenter.get();
        presenter->thread =
            std::thread([self, vsync, ready = std::move(ready)]() mutable { self->run(vsync, ready); });
        whyNot = failure.get();
    }
    if (!whyNot.empty()) {
        // The destructor gives the window back to the main context and frees what was made.
        return nullptr;
    }
    return presenter;
}

FramePresenter::FramePresenter(SDL_Window* shownWindow, SDL_Window* hiddenWindow, void* drawingContext,
                               void* ownContext)
    : window(shownWindow), drawingWindow(hiddenWindow), mainContext(drawingContext), context(ownContext) {}

FramePresenter::~FramePresenter() {
    if (thread.joinable()) {
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [this] { return allShown() && !readBack.wanted; });
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(mainContext));
    if (context != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    }
    SDL_DestroyWindow(drawingWindow);
    for (Picture& picture : pictures) {
        if (picture.readDone != nullptr) {
            glDeleteSync(syncOf(picture.readDone));
        }
        picture.target.reset();
    }
    if (depthBuffer != 0) {
        glDeleteRenderbuffers(1, &depthBuffer);
    }
}

const GlRenderTarget& FramePresenter::beginFrame(int width, int height) {
    Picture& picture = pictures[drawing];
    void* readDone = nullptr;
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return !picture.queued; });
        readDone = std::exchange(picture.readDone, nullptr);
        if (lastShown && lastShown->picture == drawing) {
            // Drawn over or made anew, it no longer holds what the window shows.
            lastShown.reset();
        }
    }
    if (readDone != nullptr) {
        glClientWaitSync(syncOf(readDone), GL_SYNC_FLUSH_COMMANDS_BIT, DRAWN_TIMEOUT_NS);
        glDeleteSync(syncOf(readDone));
    }
    // Not queued: the presenter thread has done with this picture, so it may be made anew.
    if (!picture.target || picture.target->width() != width || picture.target->height() != height) {
        picture.target.reset();
        picture.target = std::make_unique<GlRenderTarget>(width, height, depthOfSize(width, height));
    }
    picture.target->bind();
    return *picture.target;
}

unsigned FramePresenter::depthOfSize(int width, int height) {
    // Only the main thread draws with it, one picture after the other; a picture of the old size
    // still attached is made anew before it is drawn again.
    if (depthBuffer == 0) {
        glGenRenderbuffers(1, &depthBuffer);
    }
    if (depthWidth != width || depthHeight != height) {
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        depthWidth = width;
        depthHeight = height;
    }
    return depthBuffer;
}

void FramePresenter::present() {
    Picture& picture = pictures[drawing];
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The fence must reach the driver before another context can wait for it.
    glFlush();
    {
        std::lock_guard<std::mutex> guard(lock);
        picture.queued = true;
        toShow.push_back({drawing, picture.target->texture().id(), drawn, picture.target->width(),
                          picture.target->height()});
    }
    changed.notify_all();
    drawing = (drawing + 1) % PICTURES;
}

void FramePresenter::waitUntilShown() {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return allShown(); });
}

std::vector<std::uint8_t> FramePresenter::readShownFrame(int& width, int& height) {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return allShown(); });
    if (!lastShown) {
        width = 0;
        height = 0;
        return {};
    }
    // The last picture shown stays as it is until the main thread begins its next frame.
    readBack = {};
    readBack.wanted = true;
    changed.notify_all();
    changed.wait(guard, [this] { return readBack.done; });
    width = readBack.width;
    height = readBack.height;
    std::vector<std::uint8_t> pixels = std::move(readBack.pixels);
    readBack = {};
    changed.notify_all();
    return pixels;
}

void FramePresenter::run(bool vsync, std::promise<std::string>& ready) {
    std::string whyNot;
    if (!setUpThread(vsync, whyNot)) {
        tearDownThread();
        SDL_TLSCleanup();
        ready.set_value(whyNot);
        return;
    }
    ready.set_value("");
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        changed.wait(guard, [this] { return stopping || !toShow.empty() || readBackDue(); });
        if (readBackDue()) {
            guard.unlock();
            readBackOnThread();
            guard.lock();
            readBack.done = true;
            changed.notify_all();
            continue;
        }
        if (!toShow.empty()) {
            const Showing next = toShow.front();
            toShow.pop_front();
            showingNow = true;
            guard.unlock();
            show(next);
            guard.lock();
            continue;
        }
        if (stopping) {
            break;
        }
    }
    guard.unlock();
    tearDownThread();
    // SDL keeps the thread's current context in its own thread data, which it frees by itself
    // only for threads it made.
    SDL_TLSCleanup();
}

bool FramePresenter::setUpThread(bool vsync, std::string& whyNot) {
    if (SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context)) != 0) {
        whyNot = fmt::format("the second context cannot be made current ({0})", SDL_GetError());
        return false;
    }
    contextCurrent = true;
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    try {
        copyShader = std::make_unique<GlShader>("frame copy", COPY_VERTEX, COPY_FRAGMENT);
    } catch (const std::runtime_error& error) {
        whyNot = error.what();
        return false;
    }
    glGenVertexArrays(1, &vertexArray);
    copyShader->use();
    copyShader->set("picture", 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    return true;
}

void FramePresenter::tearDownThread() {
    if (!contextCurrent) {
        return;
    }
    if (vertexArray != 0) {
        glDeleteVertexArrays(1, &vertexArray);
        vertexArray = 0;
    }
    copyShader.reset();
    glFinish();
    SDL_GL_MakeCurrent(window, nullptr);
    contextCurrent = false;
}

void FramePresenter::show(const Showing& showing) {
    if (glClientWaitSync(syncOf(showing.drawn), 0, DRAWN_TIMEOUT_NS) == GL_TIMEOUT_EXPIRED) {
        Log::warning("A frame took over two seconds to draw; it is shown as it stands");
    }
    glDeleteSync(syncOf(showing.drawn));
    copyToWindow(showing.texture, showing.width, showing.height);
    SDL_GL_SwapWindow(window);
    GLsync readDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    {
        std::lock_guard<std::mutex> guard(lock);
        Picture& picture = pictures[showing.picture];
        if (picture.readDone != nullptr) {
            glDeleteSync(syncOf(picture.readDone));
        }
        picture.readDone = readDone;
        picture.queued = false;
        showingNow = false;
        lastShown = showing;
        lastShown->drawn = nullptr;
    }
    changed.notify_all();
}

void FramePresenter::copyToWindow(unsigned texture, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    copyShader->use();
    glBindVertexArray(vertexArray);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Unbound, a texture the main thread deletes is not kept alive by this context.
    glBindTexture(GL_TEXTURE_2D, 0);
}

void FramePresenter::readBackOnThread() {
    Showing last{};
    {
        std::lock_guard<std::mutex> guard(lock);
        last = *lastShown;
    }
    copyToWindow(last.texture, last.width, last.height);
    glFinish();
    std::vector<std::uint8_t> pixels = GlRenderer::readPixels(last.width, last.height);
    std::lock_guard<std::mutex> guard(lock);
    readBack.width = last.width;
    readBack.height = last.height;
    readBack.pixels = std::move(pixels);
}

} // namespace engine
