#include "src/services/CommandHandlerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace lanes {

engine::Ref<CommandHandlerController> CommandHandlerController::instance;

CommandHandlerController* CommandHandlerController::Instance() {
    return instance.get();
}

void CommandHandlerController::Create() {
    if (instance) {
        return;
    }
    auto& holder = engine::GameObject::create("CommandHandlerController");
    engine::DontDestroyOnLoad(&holder);
    instance = &holder.addComponent<CommandHandlerController>();
}

void CommandHandlerController::execute(std::string_view line) {
    const auto result = commandRegistry.execute(line);
    if (result.text.empty()) {
        return;
    }
    if (result.ok) {
        engine::Log::info(result.text);
    } else {
        engine::Log::error(result.text);
    }
}

void CommandHandlerController::onDestroy() {
    if (instance.get() == this) {
        instance.reset();
    }
}

} // namespace lanes
