#pragma once

#include "engine/console/CommandRegistry.h"
#include "engine/console/CommandResult.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace lanes {

// The debug console's process-wide home: made once at boot on an object that survives scene loads,
// it keeps the command registry that scene objects and static handlers register their commands with,
// and runs the lines typed into the console.
class CommandHandlerController : public engine::Component {
public:
    // Name of the object that carries the controller.
    static constexpr const char* OBJECT_NAME = "CommandHandlerController";

    // The controller made by Create(), or nullptr before it.
    static CommandHandlerController* Instance();

    // The console's commands.
    engine::CommandRegistry registry;

    // Makes the controller on an object kept across scene loads and makes it Instance. A second call
    // while the controller lives keeps the existing one.
    static void Create();
    // Registers the static command handlers of T, which provides
    // `static void registerCommands(engine::CommandRegistry&)`.
    template <class T> void RegisterCommandHandler() { T::registerCommands(registry); }
    // Runs one console line and logs what it printed, or its usage errors as a warning.
    engine::CommandResult execute(std::string_view line);

    void awake() override;
    void onDestroy() override;

private:
    static engine::Ref<CommandHandlerController> current;
};

} // namespace lanes
