#pragma once

#include "engine/console/CommandRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lanes {

// The debug console's home for the whole process: it owns the command registry, lives on an object
// kept across scene loads, and lets command handlers register themselves.
class CommandHandlerController : public engine::Component {
public:
    // The one controller; null before Create().
    static CommandHandlerController* Instance();

    // Makes the controller on an object kept across scene loads and makes it Instance. A second call
    // keeps the existing controller.
    static void Create();

    // Registers the static command handlers of T (T::registerCommands(registry)).
    template <class T> void RegisterCommandHandler() { T::registerCommands(commandRegistry); }

    engine::CommandRegistry& registry() { return commandRegistry; }

    // Runs one console line ("cmd; cmd"); usage errors and results are logged.
    void execute(std::string_view line);

    void onDestroy() override;

private:
    engine::CommandRegistry commandRegistry;
    static engine::Ref<CommandHandlerController> instance;
};

} // namespace lanes
