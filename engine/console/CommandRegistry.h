#pragma once

#include "engine/console/CommandArguments.h"
#include "engine/console/CommandParameter.h"
#include "engine/console/CommandResult.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CommandToken;

// The debug console's commands: each has a name (matched regardless of case), a description, typed
// parameters and a handler. A line is parsed in full before anything runs, so a usage error anywhere
// in it runs nothing. "help" is built in. Main thread only.
class CommandRegistry {
public:
    using Handler = std::function<void(const CommandArguments&)>;

    // Registers `name`, replacing a command of the same name. `owner` groups the commands of one
    // object for removeOwnedBy. Throws std::invalid_argument for a name with spaces or ";", for "help",
    // for repeated parameter names, for a List that is not last or a required parameter after an optional
    // one.
    void add(const std::string& name, const std::string& description,
             std::vector<CommandParameter> parameters, Handler handler, const void* owner = nullptr);

    // Removes the command `name`; false when there is none.
    bool remove(std::string_view name);
    // Removes every command registered with `owner`.
    void removeOwnedBy(const void* owner);
    // True when a command `name` is registered (help included).
    bool contains(std::string_view name) const;

    // Runs the commands of `line` (separated by ";") in order. Not ok, with messages that name the
    // command and the parameter plus its usage line, when a command is unknown, an argument has the
    // wrong type, or there are too few or too many; then none of the line's commands runs.
    CommandResult execute(std::string_view line);

    // The names of every command, help included, sorted regardless of case.
    std::vector<std::string> names() const;
    // Every command with its usage and description, sorted by name.
    std::string helpText() const;
    // "usage: name <param:kind> ..." for the command `name`, or empty when there is none.
    std::string usage(std::string_view name) const;

private:
    struct Command {
        std::string name;
        std::string description;
        std::vector<CommandParameter> parameters;
        Handler handler;
        const void* owner = nullptr;
    };
    struct BoundCall;

    const Command* find(std::string_view name) const;
    std::string usageOf(const Command& command) const;
    // The usage line and description of the command `topic`.
    std::string helpOn(std::string_view topic) const;
    // The arguments of `words` (the command's name first) for `command`, or none with `error` set.
    static std::optional<CommandArguments> bind(const Command& command,
                                                const std::vector<CommandToken>& words, std::string& error);
    CommandResult run(std::vector<BoundCall>& calls);

    // Keyed by the lower-case name.
    std::map<std::string, Command> commands;
};

} // namespace engine
