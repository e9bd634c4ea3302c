#include "src/app/ConsoleInput.h"

#include "engine/core/EngineLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "src/app/Boot.h"
#include "src/services/CommandHandlerController.h"

#include <memory>
#include <poll.h>
#include <unistd.h>

namespace lanes {
namespace {

struct ConsoleState {
    std::string pendingAtStart;
    bool readStandardInput = false;
    std::string partialLine;
};

// A complete line from standard input if one is ready; never waits.
bool readReadyLine(ConsoleState& state, std::string& line) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (poll(&input, 1, 0) > 0 && (input.revents & (POLLIN | POLLHUP))) {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            state.readStandardInput = false; // closed: stop asking
            break;
        }
        state.partialLine.append(buffer, static_cast<std::size_t>(count));
    }
    const auto end = state.partialLine.find('\n');
    if (end == std::string::npos) {
        return false;
    }
    line = state.partialLine.substr(0, end);
    state.partialLine.erase(0, end + 1);
    return true;
}

void feedConsole(ConsoleState& state) {
    auto* console = CommandHandlerController::Instance();
    if (console == nullptr || engine::SceneManager::activeScene().buildIndex() != Boot::GAME_SCENE_INDEX) {
        return;
    }
    if (!state.pendingAtStart.empty()) {
        console->execute(state.pendingAtStart);
        state.pendingAtStart.clear();
    }
    std::string line;
    while (state.readStandardInput && readReadyLine(state, line)) {
        console->execute(line);
    }
}

} // namespace

void ConsoleInput::install(std::string commandsAtStart, bool readStandardInput) {
    auto state = std::make_shared<ConsoleState>();
    state->pendingAtStart = std::move(commandsAtStart);
    state->readStandardInput = readStandardInput;
    engine::EngineLoop::addInputHook([state] { feedConsole(*state); });
}

} // namespace lanes
