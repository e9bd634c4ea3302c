/*
 * Collects console commands in a queue and runs them from a hook in the engine's input step. Each
 * frame the hook takes in what standard input has ready, then runs queued commands for as long as
 * the game scene has started and no scene load is waiting. The state is shared between the hook
 * and enqueue(), so lines from both sources keep their order of arrival.
 */
#include "src/app/ConsoleInput.h"

#include "engine/core/EngineLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "src/app/Boot.h"
#include "src/services/CommandHandlerController.h"

#include <deque>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace lanes {
namespace {

struct ConsoleState {
    std::deque<std::string> queue;
    bool readStandardInput = false;
    std::string partialLine;
    // The frame in which the current game scene was first seen; -1 while there is none.
    std::int64_t sceneSeenAt = -1;
};

void queueLine(ConsoleState& state, std::string_view line) {
    for (std::string& command : ConsoleInput::splitCommands(line)) {
        state.queue.push_back(std::move(command));
    }
}

// Queues the complete lines standard input has ready; never waits.
void readReadyLines(ConsoleState& state) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // The timeout of 0 makes poll() return at once. POLLHUP is accepted too, so that a closed pipe
    // reaches read(), whose 0 ends the reading.
    while (state.readStandardInput && poll(&input, 1, 0) > 0 && (input.revents & (POLLIN | POLLHUP))) {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            // Closed: the last line may lack its newline.
            state.readStandardInput = false;
            state.partialLine.push_back('\n');
            break;
        }
        state.partialLine.append(buffer, static_cast<std::size_t>(count));
    }
    // A line may arrive in pieces over several frames: what follows the last newline stays in
    // partialLine until the rest comes.
    for (auto end = state.partialLine.find('\n'); end != std::string::npos;
         end = state.partialLine.find('\n')) {
        queueLine(state, std::string_view(state.partialLine).substr(0, end));
        state.partialLine.erase(0, end + 1);
    }
}

// True once the game scene is up and has run a frame, with no scene load waiting.
bool gameSceneStarted(ConsoleState& state) {
    // A waiting load forgets the frame noted below, so a reloaded game scene has to run a first
    // frame of its own again.
    if (engine::SceneManager::hasPendingLoad() ||
        engine::SceneManager::activeScene().buildIndex() != Boot::GAME_SCENE_INDEX) {
        state.sceneSeenAt = -1;
        return false;
    }
    if (state.sceneSeenAt < 0) {
        state.sceneSeenAt = engine::Time::frameCount();
    }
    // A scene first seen in frame 10 counts as started from frame 11.
    return engine::Time::frameCount() > state.sceneSeenAt;
}

void feedConsole(ConsoleState& state) {
    readReadyLines(state);
    CommandHandlerController* console = CommandHandlerController::Instance();
    // Input has been read by now even if nothing can run yet; its commands wait in the queue.
    if (console == nullptr || !gameSceneStarted(state)) {
        return;
    }
    // A command that reloads the scene holds the rest back until the new scene has started.
    while (!state.queue.empty() && !engine::SceneManager::hasPendingLoad()) {
        const std::string command = std::move(state.queue.front());
        state.queue.pop_front();
        console->execute(command);
    }
}

std::shared_ptr<ConsoleState>& installedState() {
    static std::shared_ptr<ConsoleState> state;
    return state;
}

} // namespace

void ConsoleInput::enqueue(std::string_view line) {
    if (const std::shared_ptr<ConsoleState>& state = installedState()) {
        queueLine(*state, line);
    } else if (CommandHandlerController* console = CommandHandlerController::Instance()) {
        console->execute(line);
    }
}

std::vector<std::string> ConsoleInput::splitCommands(std::string_view line) {
    std::vector<std::string> commands;
    std::string current;
    bool quoted = false;
    // Trims the piece gathered so far and drops it when blank: ` a ;; b ` gives `a` and `b`.
    auto finish = [&] {
        const auto first = current.find_first_not_of(" \t\r");
        if (first != std::string::npos) {
            commands.push_back(current.substr(first, current.find_last_not_of(" \t\r") - first + 1));
        }
        current.clear();
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes a backslash and the character after it are copied as a pair, so \" does
        // not end the quotes and a ";" behind it still belongs to the command.
        if (quoted && c == '\\' && i + 1 < line.size()) {
            current.push_back(c);
            current.push_back(line[++i]);
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            finish();
            continue;
        }
        current.push_back(c);
    }
    finish();
    return commands;
}

void ConsoleInput::install(const std::string& consoleOption) {
    auto state = std::make_shared<ConsoleState>();
    if (consoleOption == STANDARD_INPUT) {
        state->readStandardInput = true;
    } else {
        queueLine(*state, consoleOption);
    }
    installedState() = state;
    engine::EngineLoop::addInputHook([state] { feedConsole(*state); });
}

} // namespace lanes
