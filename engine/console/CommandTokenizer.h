#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One word of a console line; `quoted` tells a "" apart from no word at all.
struct CommandToken {
    std::string text;
    bool quoted = false;
};

// Splits a console line into commands (separated by ";") and each command into words. A "quoted
// string" is one word, with \" and \\ standing for a quote and a backslash; ";" inside quotes is text.
class CommandTokenizer {
public:
    // The commands of `line`, each a list of its words (empty commands dropped), or none with `error`
    // set when a quote is left open.
    static std::optional<std::vector<std::vector<CommandToken>>> split(std::string_view line,
                                                                       std::string& error);
};

} // namespace engine
