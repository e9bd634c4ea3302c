#include "engine/sdl/ConsoleOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <filesystem>
#include <imgui.h>
#include <imgui_stdlib.h>
#include <sstream>

namespace engine {
namespace {

constexpr const char* CONSOLE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr float CONSOLE_FONT_SIZE = 16;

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

} // namespace

ConsoleOverlay::ConsoleOverlay(SDL_Window* window, void* glContext) : window(window), context(glContext) {}

ConsoleOverlay::~ConsoleOverlay() {
    if (imguiReady) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

void ConsoleOverlay::ensureImGui() {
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
        io.Fonts->AddFontFromFileTTF(CONSOLE_FONT, CONSOLE_FONT_SIZE);
    }
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6;
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.88f;
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imguiReady = true;
}

void ConsoleOverlay::setOpen(bool isOpen) {
    open = isOpen;
    if (open) {
        ensureImGui();
        focusEdit = true;
    }
}

bool ConsoleOverlay::handleEvent(const SDL_Event& event) {
    if (isToggleKey(event)) {
        if (event.key.repeat == 0) {
            setOpen(!open);
        }
        return true;
    }
    if (!open) {
        return false;
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
        setOpen(false);
        return true;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (isKeyboardEvent(event)) {
        return true;
    }
    return isMouseEvent(event) && ImGui::GetIO().WantCaptureMouse;
}

void ConsoleOverlay::append(const std::string& text) {
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        output.push_back(line);
    }
    if (output.size() > MAXIMUM_LINES) {
        output.erase(output.begin(),
                     output.begin() + static_cast<std::ptrdiff_t>(output.size() - MAXIMUM_LINES));
    }
    scrollToEnd = true;
}

void ConsoleOverlay::submit(const std::string& line) {
    append("> " + line);
    pending.push_back(line);
}

void ConsoleOverlay::runPending() {
    std::vector<std::string> lines;
    lines.swap(pending);
    for (const std::string& line : lines) {
        if (!run) {
            append("The console is not connected to the game.");
            continue;
        }
        const std::string printed = run(line);
        if (!printed.empty()) {
            append(printed);
        }
    }
}

void ConsoleOverlay::draw() {
    if (!open) {
        return;
    }
    ensureImGui();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(display.x - 16, display.y * 0.45f), ImGuiCond_Always);
    ImGui::Begin("Console", nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings);
    const float editHeight = ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("Output", ImVec2(0, -editHeight), false, ImGuiWindowFlags_HorizontalScrollbar);
    for (const std::string& line : output) {
        ImGui::TextUnformatted(line.c_str());
    }
    if (scrollToEnd) {
        ImGui::SetScrollHereY(1.0f);
        scrollToEnd = false;
    }
    ImGui::EndChild();
    ImGui::SetNextItemWidth(-1);
    if (focusEdit) {
        ImGui::SetKeyboardFocusHere();
        focusEdit = false;
    }
    if (ImGui::InputText("##line", &edit, ImGuiInputTextFlags_EnterReturnsTrue)) {
        if (!edit.empty()) {
            submit(edit);
        }
        edit.clear();
        focusEdit = true;
    }
    ImGui::End();

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace engine
