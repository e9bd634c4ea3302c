/*
 * Scans a line once from left to right, adding words to the last command in the list, while each
 * ";" outside quotes opens a new one.
 */
#include "engine/console/CommandTokenizer.h"

namespace engine {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::optional<std::vector<std::vector<CommandToken>>> CommandTokenizer::split(std::string_view line,
                                                                              std::string& error) {
    std::vector<std::vector<CommandToken>> commands(1);
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (isSpace(c)) {
            ++i;
        } else if (c == ';') {
            commands.emplace_back();
            ++i;
        } else if (c == '"') {
            CommandToken token{"", true};
            ++i;
            while (i < line.size() && line[i] != '"') {
                // A backslash is dropped only before a quote or another backslash; elsewhere it
                // stays, so "a\b" keeps all three characters.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    ++i;
                }
                token.text.push_back(line[i++]);
            }
            if (i == line.size()) {
                error = "a quote is not closed";
                return std::nullopt;
            }
            ++i;
            commands.back().push_back(std::move(token));
        } else {
            CommandToken token;
            // A quote also ends a bare word: ab"c d" gives two words, ab and c d.
            while (i < line.size() && !isSpace(line[i]) && line[i] != ';' && line[i] != '"') {
                token.text.push_back(line[i++]);
            }
            commands.back().push_back(std::move(token));
        }
    }
    // "a;;b" leaves an empty command in the middle. Removing it lets callers take the first word
    // of each command unchecked.
    std::erase_if(commands, [](const std::vector<CommandToken>& words) { return words.empty(); });
    return commands;
}

} // namespace engine
