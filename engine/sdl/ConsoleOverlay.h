#pragma once

#include "engine/console/ConsoleLineEditor.h"
#include "engine/core/Log.h"

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

// The debug console drawn over the game with Dear ImGui: the backquote key (`) or F1 opens and
// closes it, Escape closes it. It shows the engine's log, levels in their colours and long lines
// wrapped, above an input line with history (Up/Down) and completion of command names (Tab).
// Keys are applied as their events arrive, so a fast burst loses none. A line entered runs
// through the executor the game sets, between frames. While open it takes the keyboard.
class ConsoleOverlay {
public:
    // Runs one console line and returns what it printed (or its usage errors).
    using Executor = std::function<std::string(const std::string&)>;
    // The command names Tab completes from.
    using Completer = std::function<std::vector<std::string>()>;

    // One line of the log: what the log wrote, or a line typed into the console (shown after "> ").
    struct Line {
        LogLevel level = LogLevel::Info;
        std::string text;
        bool typed = false;
    };

    static constexpr std::size_t MAXIMUM_LINES = 500;

    // Draws into `window` through its OpenGL `context`; ImGui is set up when first opened. The log
    // is collected from now on, open or not.
    ConsoleOverlay(SDL_Window* gameWindow, void* glContext);
    ~ConsoleOverlay();
    ConsoleOverlay(const ConsoleOverlay&) = delete;
    ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

    void setExecutor(Executor executor) { run = std::move(executor); }
    void setCompleter(Completer completer) { names = std::move(completer); }
    // The frames per second shown in the console's top line (none: not shown).
    void setFrameRateSource(std::function<double()> source) { frameRate = std::move(source); }
    bool isOpen() const { return open; }
    void setOpen(bool isOpen);
    // Offers an SDL event to the console; true when the console took it and the game must not
    // see it (its toggle keys, and the keyboard while it is open).
    bool handleEvent(const SDL_Event& event);
    // Draws the console over the frame while it is open.
    void draw();
    // Takes `line` as if typed: it shows at once and runs at the next runPending.
    void submit(const std::string& line);
    // Runs the lines submitted since the last call and shows what they logged. The platform calls
    // it between frames, so commands never change the scene while it is being drawn.
    void runPending();
    // The log so far, oldest first; typed lines start with "> ".
    std::vector<std::string> lines() const;
    const std::vector<Line>& entries() const { return output; }
    // The input line being edited.
    const ConsoleLineEditor& editor() const { return edit; }
    ConsoleLineEditor& editor() { return edit; }

private:
    void ensureImGui();
    void append(Line line);
    void appendText(LogLevel level, const std::string& text);
    void handleKey(const SDL_Event& event);
    void completeCommandName();
    void drawInputLine();

    SDL_Window* window;
    void* context;
    Executor run;
    Completer names;
    std::function<double()> frameRate;
    int logListener = 0;
    bool open = false;
    bool imguiReady = false;
    bool scrollToEnd = false;
    bool followEnd = true;
    bool typedSinceDraw = false;
    // Pages to scroll the log by at the next draw (PageUp negative, PageDown positive).
    int pagesToScroll = 0;
    ConsoleLineEditor edit;
    std::vector<std::string> pending;
    std::vector<Line> output;
    // Log lines written while a command runs, to tell its printed text apart from what it logged.
    std::vector<std::string> loggedDuringRun;
    bool running = false;
};

} // namespace engine
