#pragma once

#include <string>

namespace engine {

// The outcome of a console line: ok with the text the commands produced (help's listing, or empty),
// or not ok with the usage errors, in which case no command of the line ran.
struct CommandResult {
    bool ok = true;
    std::string text;
};

} // namespace engine
