/*
 * Keeps one console controller reachable through a static reference that awake() sets and
 * onDestroy() clears. Create() tests that reference before building the object, and execute()
 * passes lines to the registry and logs the outcome.
 */
#include "src/services/CommandHandlerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace lanes {

engine::Ref<CommandHandlerController> CommandHandlerController::current;

CommandHandlerController* CommandHandlerController::Instance() {
    return current.get();
}

void CommandHandlerController::Create() {
    if (current) {
        return;
    }
    auto& holder = engine::GameObject::create(OBJECT_NAME);
    holder.addComponent<CommandHandlerController>();
    engine::DontDestroyOnLoad(&holder);
}

engine::CommandResult CommandHandlerController::execute(std::string_view line) {
    engine::CommandResult result = registry.execute(line);
    if (!result.ok) {
        engine::Log::warning(result.text);
    } else if (!result.text.empty()) {
        engine::Log::info(result.text);
    }
    return result;
}

void CommandHandlerController::awake() {
    current = this;
}

void CommandHandlerController::onDestroy() {
    // Clears the reference only if it still points here, so destroying an older controller cannot
    // unhook a newer one.
    if (current.get() == this) {
        current.reset();
    }
}

} // namespace lanes
