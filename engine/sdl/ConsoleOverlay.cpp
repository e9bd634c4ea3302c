/*
 * Collects log entries and typed lines in one capped list and draws it above an input line. Events
 * edit that line at once, but Enter only queues it; runPending later hands it to the executor, and
 * whatever the command logs comes back through the listener set in the constructor. Collecting
 * lines needs no ImGui, which is created on the first opening. Scroll requests are kept as flags
 * and counts until draw, where the sizes are known.
 */
#include "engine/sdl/ConsoleOverlay.h"

#include "engine/sdl/SdlInputMapping.h"

#include <SDL.h>
#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <imgui.h>
#include <sstream>

namespace engine {
namespace {

constexpr const char* CONSOLE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr float CONSOLE_FONT_SIZE = 16;
constexpr const char* PROMPT = "> ";
constexpr float CARET_BLINK_SECONDS = 0.5f;

const ImVec4 INFO_COLOR{0.86f, 0.88f, 0.90f, 1};
const ImVec4 WARNING_COLOR{1.0f, 0.78f, 0.30f, 1};
const ImVec4 ERROR_COLOR{1.0f, 0.42f, 0.40f, 1};
const ImVec4 TYPED_COLOR{0.50f, 0.80f, 1.0f, 1};
const ImVec4 HINT_COLOR{0.55f, 0.58f, 0.62f, 1};

// Matches the press, not the release, by the key's symbol in the current layout rather than its
// place on the keyboard.
bool isToggleKey(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN &&
           (event.key.keysym.sym == SDLK_BACKQUOTE || event.key.keysym.sym == SDLK_F1);
}

bool isKeyboardEvent(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT ||
           event.type == SDL_TEXTEDITING;
}

bool isMouseEvent(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
           event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
}

// The typed flag is tested first because typed lines are stored with level Info and would
// otherwise look like plain log output.
const ImVec4& colorOf(const ConsoleOverlay::Line& line) {
    if (line.typed) {
        return TYPED_COLOR;
    }
    switch (line.level) {
    case LogLevel::Warning:
        return WARNING_COLOR;
    case LogLevel::Error:
        return ERROR_COLOR;
    case LogLevel::Info:
        break;
    }
    return INFO_COLOR;
}

} // namespace

ConsoleOverlay::ConsoleOverlay(SDL_Window* gameWindow, void* glContext)
    : window(gameWindow), context(glContext) {
    // The listener captures this object, which is why copying is disabled and the destructor has
    // to remove it. While a command runs, whole entries are also kept for runPending to compare
    // with the command's result.
    logListener = Log::addListener([this](const LogEntry& entry) {
        if (running) {
            loggedDuringRun.push_back(entry.text);
        }
        appendText(entry.level, entry.text);
    });
}

ConsoleOverlay::~ConsoleOverlay() {
    // Unhooked first, so that no log entry reaches a console that is being taken apart. The ImGui
    // parts then go in reverse order of their setup, the context last.
    Log::removeListener(logListener);
    if (imguiReady) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

void ConsoleOverlay::ensureImGui() {
    // Both setOpen and draw call this, so repeated calls must do nothing.
    if (imguiReady) {
        return;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The console keeps no layout file in the player's working folder.
    io.IniFilename = nullptr;
    // A monospaced font a little larger than ImGui's own, so console output reads in columns.
    if (std::filesystem::exists(CONSOLE_FONT)) {
        // When the font file is absent no font is added, and ImGui falls back to its built-in one.
        io.Fonts->AddFontFromFileTTF(CONSOLE_FONT, CONSOLE_FONT_SIZE);
    }
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6;
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.88f;
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    // This shader version needs an OpenGL context of 3.3 or later.
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imguiReady = true;
}

void ConsoleOverlay::setOpen(bool isOpen) {
    open = isOpen;
    if (open) {
        ensureImGui();
        // Asks for the newest lines on opening; draw still leaves the log where it is if the
        // reader had scrolled up.
        scrollToEnd = true;
    }
}

bool ConsoleOverlay::handleEvent(const SDL_Event& event) {
    if (isToggleKey(event)) {
        // Repeats from a held key are taken but do not toggle, or the console would flicker open
        // and shut.
        if (event.key.repeat == 0) {
            setOpen(!open);
        }
        return true;
    }
    if (!open) {
        return false;
    }
    // Every key press is taken here, even one that handleKey ignores, so the game does not react
    // to typing.
    if (event.type == SDL_KEYDOWN) {
        handleKey(event);
        return true;
    }
    if (event.type == SDL_TEXTINPUT) {
        // The toggle key's own character arrives as text after it opened the console.
        edit.insert(SdlInputMapping::withoutConsoleKeys(event.text.text));
        return true;
    }
    // What remains is key releases and text composition, taken from the game as well.
    if (isKeyboardEvent(event)) {
        return true;
    }
    // The keyboard never goes to ImGui: its key state is sampled once a frame, so a key pressed
    // and released within one frame would be lost. The mouse scrolls the log.
    if (isMouseEvent(event) && imguiReady) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        // The game loses a mouse event only when ImGui wants the mouse, for example with the
        // pointer over the console.
        return ImGui::GetIO().WantCaptureMouse;
    }
    return false;
}

void ConsoleOverlay::handleKey(const SDL_Event& event) {
    switch (event.key.keysym.sym) {
    case SDLK_ESCAPE:
        setOpen(false);
        return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // An empty optional means there is nothing to run, so nothing is queued.
        if (std::optional<std::string> line = edit.submit()) {
            submit(*line);
        }
        return;
    case SDLK_BACKSPACE:
        edit.backspace();
        return;
    case SDLK_DELETE:
        edit.deleteForward();
        return;
    case SDLK_LEFT:
        edit.moveLeft();
        return;
    case SDLK_RIGHT:
        edit.moveRight();
        return;
    case SDLK_HOME:
        edit.moveHome();
        return;
    case SDLK_END:
        edit.moveEnd();
        return;
    case SDLK_UP:
        edit.historyUp();
        return;
    case SDLK_DOWN:
        edit.historyDown();
        return;
    case SDLK_TAB:
        completeCommandName();
        return;
    case SDLK_PAGEUP:
        // Page keys only add to a count. Two PageUps and one PageDown before the next draw give
        // -1, one page up.
        --pagesToScroll;
        return;
    case SDLK_PAGEDOWN:
        ++pagesToScroll;
        return;
    default:
        return;
    }
}

void ConsoleOverlay::completeCommandName() {
    if (!names) {
        return;
    }
    const std::vector<std::string> matches = edit.complete(names());
    // Candidates are listed only when there are several to choose from; none or a single one adds
    // nothing to the log.
    if (matches.size() > 1) {
        std::string listing;
        for (const std::string& match : matches) {
            listing.append(listing.empty() ? "" : "  ").append(match);
        }
        append({LogLevel::Info, listing, false});
    }
}

void ConsoleOverlay::append(Line line) {
    output.push_back(std::move(line));
    // The oldest lines go first: with 501 lines stored, one is dropped.
    if (output.size() > MAXIMUM_LINES) {
        output.erase(output.begin(),
                     output.begin() + static_cast<std::ptrdiff_t>(output.size() - MAXIMUM_LINES));
    }
    scrollToEnd = true;
}

// Splits text at line breaks, each part keeping the level. "a\n\nb" gives three lines, the middle
// one empty; a final line break adds no extra line, and empty text adds nothing.
void ConsoleOverlay::appendText(LogLevel level, const std::string& text) {
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        append({level, line, false});
    }
}

void ConsoleOverlay::submit(const std::string& line) {
    append({LogLevel::Info, line, true});
    // Makes the next draw jump to the end even if the reader had scrolled up, so the typed line is
    // in view.
    typedSinceDraw = true;
    pending.push_back(line);
}

void ConsoleOverlay::runPending() {
    std::vector<std::string> lines;
    // The queue is emptied before anything runs. A command that submits further lines adds them to
    // the fresh queue, so this loop is undisturbed and they wait for the next call.
    lines.swap(pending);
    for (const std::string& line : lines) {
        if (!run) {
            append({LogLevel::Warning, "The console is not connected to the game.", false});
            continue;
        }
        // Cleared for each command, so that an earlier command's log cannot hide the same text
        // printed by a later one.
        loggedDuringRun.clear();
        running = true;
        const std::string printed = run(line);
        running = false;
        // What the command printed has usually been logged already (and shown from the log).
        const bool logged =
            std::find(loggedDuringRun.begin(), loggedDuringRun.end(), printed) != loggedDuringRun.end();
        // The comparison uses whole entries before they are split, so a result of several lines
        // logged as one entry is recognised too.
        if (!printed.empty() && !logged) {
            appendText(LogLevel::Info, printed);
        }
    }
}

std::vector<std::string> ConsoleOverlay::lines() const {
    std::vector<std::string> texts;
    texts.reserve(output.size());
    for (const Line& line : output) {
        texts.push_back(line.typed ? PROMPT + line.text : line.text);
    }
    return texts;
}

void ConsoleOverlay::drawInputLine() {
    const std::string shown = PROMPT + edit.text();
    ImGui::PushStyleColor(ImGuiCol_Text, TYPED_COLOR);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    ImGui::TextUnformatted(shown.c_str());
    ImGui::PopStyleColor();
    // The caret is on for the first half of each second: at 3.2 s the remainder is 0.2 and it
    // shows, at 3.7 s it is hidden.
    const bool caretShown =
        std::fmod(ImGui::GetTime(), 2.0 * CARET_BLINK_SECONDS) < static_cast<double>(CARET_BLINK_SECONDS);
    if (caretShown) {
        // Measuring the text before the caret gives its x position. The prompt counts too: with a
        // cursor of 3, the first 2 + 3 bytes are measured.
        const std::string beforeCaret = shown.substr(0, std::string(PROMPT).size() + edit.cursor());
        const float x = start.x + ImGui::CalcTextSize(beforeCaret.c_str()).x;
        const float height = ImGui::GetTextLineHeight();
        ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(x, start.y), ImVec2(x + 2, start.y + height),
                                                  ImGui::GetColorU32(TYPED_COLOR));
    }
}

void ConsoleOverlay::draw() {
    if (!open) {
        return;
    }
    ensureImGui();
    // The backends go first because they supply the display size, time and mouse state that
    // ImGui::NewFrame uses.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    // Leaves 8 pixels at each side: a 1280 by 720 display gives a window of 1264 by 324.
    ImGui::SetNextWindowSize(ImVec2(display.x - 16, display.y * 0.45f), ImGuiCond_Always);
    ImGui::Begin("Console", nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoTitleBar);
    ImGui::PushStyleColor(ImGuiCol_Text, HINT_COLOR);
    ImGui::PushTextWrapPos(0.0f);
    const std::string fps = frameRate ? fmt::format("{:.0f} fps  -  ", frameRate()) : std::string();
    ImGui::TextUnformatted((fps + "Tab completes, Up/Down recall, PgUp/PgDn scroll, Esc closes").c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::Separator();
    const float inputHeight = ImGui::GetFrameHeightWithSpacing();
    // A negative height leaves that much room at the bottom, here for the input line.
    ImGui::BeginChild("Output", ImVec2(0, -inputHeight), false);
    // Wrapped at the child's right edge, so no line runs out of sight.
    ImGui::PushTextWrapPos(0.0f);
    for (const Line& line : output) {
        ImGui::PushStyleColor(ImGuiCol_Text, colorOf(line));
        // Drawn unformatted, so a percent sign in a log line is plain text. The joined string is a
        // temporary that lives until the call returns, which keeps its pointer valid.
        ImGui::TextUnformatted(line.typed ? (PROMPT + line.text).c_str() : line.text.c_str());
        ImGui::PopStyleColor();
    }
    ImGui::PopTextWrapPos();
    if (pagesToScroll != 0) {
        // A page is slightly less than the visible height, so some lines stay in view: 200 pixels
        // scroll by 180. Page keys take precedence over a jump to the end in the same draw.
        const float page = ImGui::GetWindowHeight() * 0.9f;
        ImGui::SetScrollY(std::clamp(ImGui::GetScrollY() + page * static_cast<float>(pagesToScroll), 0.0f,
                                     ImGui::GetScrollMaxY()));
        pagesToScroll = 0;
    } else if (scrollToEnd && (followEnd || typedSinceDraw)) {
        ImGui::SetScrollHereY(1.0f);
    }
    // Both requests are dropped even when they were not followed, so an old one cannot move the
    // log later.
    scrollToEnd = false;
    typedSinceDraw = false;
    // New lines keep the log at its end only while the reader has not scrolled up.
    followEnd = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f;
    ImGui::EndChild();
    ImGui::Separator();
    drawInputLine();
    ImGui::End();

    // Render closes the ImGui frame and builds the draw data, which must exist before the OpenGL
    // backend can draw it.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace engine
