#pragma once

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

// The debug console drawn over the game with Dear ImGui: the backquote key (`) or F1 opens and
// closes it, Escape closes it; a line typed into it runs through the executor the game sets and
// the output lines show above the edit. While it is open it takes the keyboard from the game.
class ConsoleOverlay {
public:
    // Runs one console line and returns what it printed (or its usage errors).
    using Executor = std::function<std::string(const std::string&)>;

    static constexpr std::size_t MAXIMUM_LINES = 500;

    // Draws into `window` through its OpenGL `context`; ImGui is set up when first opened.
    ConsoleOverlay(SDL_Window* window, void* glContext);
    ~ConsoleOverlay();
    ConsoleOverlay(const ConsoleOverlay&) = delete;
    ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

    void setExecutor(Executor executor) { run = std::move(executor); }
    bool isOpen() const { return open; }
    void setOpen(bool isOpen);
    // Offers an SDL event to the console; true when the console took it and the game must not
    // see it (its toggle keys, and the keyboard while it is open).
    bool handleEvent(const SDL_Event& event);
    // Draws the console over the frame while it is open.
    void draw();
    // Takes `line` as if typed: it shows at once and runs at the next runPending.
    void submit(const std::string& line);
    // Runs the lines submitted since the last call and shows their output. The platform calls it
    // between frames, so commands never change the scene while it is being drawn.
    void runPending();
    // The output so far, oldest first.
    const std::vector<std::string>& lines() const { return output; }

private:
    void ensureImGui();
    void append(const std::string& text);

    SDL_Window* window;
    void* context;
    Executor run;
    bool open = false;
    bool imguiReady = false;
    bool focusEdit = false;
    bool scrollToEnd = false;
    std::string edit;
    std::vector<std::string> pending;
    std::vector<std::string> output;
};

} // namespace engine
