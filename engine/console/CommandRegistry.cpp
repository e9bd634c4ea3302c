/*
 * Turns a typed line into handler calls in two passes. execute splits the line with
 * CommandTokenizer, looks up each command and has bind convert its words to typed arguments,
 * gathering calls and errors side by side; run gets the calls only when no error was found. add
 * puts each registration through validate first, and bind relies on what that establishes, such as
 * a list standing last. Lookups use the lower-case name as key, while the stored Command keeps its
 * own spelling for messages and listings. help has no entry in the map, so the methods that must
 * know it test for it by name.
 */
#include "engine/console/CommandRegistry.h"

#include "engine/console/CommandTokenizer.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <set>
#include <stdexcept>

namespace engine {
namespace {

constexpr const char* HELP = "help";

// Typed text as an error message quotes it: at most 48 characters, with control characters and the
// characters that show nothing written as escapes ("\x1B", "\u{202E}") and malformed bytes as
// U+FFFD, so that a pasted line can neither flood the log nor steer the terminal it is printed to.
std::string shown(std::string_view text) {
    // The limit counts decoded characters, not bytes or the length of their escapes: 48 ESC
    // characters come out as 192. The suffix is added only when a 49th character exists, so a text
    // of exactly 48 is quoted whole.
    constexpr std::size_t MAXIMUM_SHOWN = 48;
    std::string out;
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        if (count == MAXIMUM_SHOWN) {
            out.append(fmt::format("\u2026 ({} bytes in all)", text.size()));
            break;
        }
        const Utf8::Decoded decoded = Utf8::decodeAt(text, at);
        const char32_t c = decoded.codepoint;
        // 0x7F to 0x9F are DEL and the C1 controls, which a terminal may act on just as it does on
        // those below 0x20.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            out.append(fmt::format("\\x{:02X}", static_cast<unsigned>(c)));
        } else if (c != U' ' && Utf8::isBlankOrInvisible(c)) {
            out.append(fmt::format("\\u{{{:04X}}}", static_cast<unsigned>(c)));
        } else {
            out.append(Utf8::encode(c));
        }
        at += decoded.length;
    }
    return out;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values that
    // bytes above 0x7F have where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Reads the whole word or nothing. std::from_chars takes no leading '+', so that is removed first,
// and it stops at the first character that does not fit, so the end must be checked: "12x" leaves
// end at the x and is refused. "3000000000" does not fit a 32-bit int and is refused through the
// error code.
std::optional<int> parseInt(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseReal(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars also reads "inf" and "nan" as numbers; the isfinite test keeps them from
    // reaching a handler.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> parseBool(std::string_view text) {
    const std::string word = lowerCase(text);
    if (word == "true" || word == "1" || word == "yes" || word == "on") {
        return true;
    }
    if (word == "false" || word == "0" || word == "no" || word == "off") {
        return false;
    }
    return std::nullopt;
}

const char* expectation(ParameterKind kind, bool plural) {
    switch (kind) {
    case ParameterKind::Integer:
        return plural ? "integers" : "an integer";
    case ParameterKind::Real:
        return plural ? "numbers" : "a number";
    case ParameterKind::Boolean:
        return plural ? "booleans" : "a boolean (true/false, yes/no, on/off, 1/0)";
    case ParameterKind::Text:
    case ParameterKind::List:
        break;
    }
    return plural ? "texts" : "a text";
}

// One word as a value of `kind`, or none when it does not read as one.
std::optional<ArgumentValue> parseWord(ParameterKind kind, const std::string& word) {
    switch (kind) {
    case ParameterKind::Integer:
        if (auto value = parseInt(word)) {
            return *value;
        }
        return std::nullopt;
    case ParameterKind::Real:
        if (auto value = parseReal(word)) {
            return *value;
        }
        return std::nullopt;
    case ParameterKind::Boolean:
        if (auto value = parseBool(word)) {
            return *value;
        }
        return std::nullopt;
    case ParameterKind::Text:
    case ParameterKind::List:
        break;
    }
    // Text takes the word as it stands, so converting to it cannot fail.
    return word;
}

// Unpacks values that must all hold a T: std::get throws std::bad_variant_access on any other
// alternative. bind meets this by parsing each item with the same element kind that it then hands
// to listOf.
template <typename T> std::vector<T> collect(const std::vector<ArgumentValue>& items) {
    std::vector<T> values;
    values.reserve(items.size());
    for (const ArgumentValue& item : items) {
        values.push_back(std::get<T>(item));
    }
    return values;
}

ArgumentValue listOf(ParameterKind elementKind, const std::vector<ArgumentValue>& items) {
    switch (elementKind) {
    case ParameterKind::Integer:
        return collect<int>(items);
    case ParameterKind::Real:
        return collect<double>(items);
    // Only Text is expected here, because validate refuses lists of booleans and lists of lists
    // when the command is added.
    default:
        return collect<std::string>(items);
    }
}

std::string unknownCommand(std::string_view name) {
    return fmt::format("unknown command '{}' (type 'help' to list the commands)", shown(name));
}

void validate(const std::string& name, const std::vector<CommandParameter>& parameters) {
    // An unquoted word ends at each of these characters, so a name holding one could not be typed
    // as a plain word.
    if (name.empty() || name.find_first_of(" \t;\"") != std::string::npos) {
        throw std::invalid_argument(fmt::format("console command name '{}' must be one word", name));
    }
    // execute answers help before it looks in the map, so a command registered under that name
    // would never run.
    if (lowerCase(name) == HELP) {
        throw std::invalid_argument("the console command 'help' is built in");
    }
    std::set<std::string> names;
    bool optionalSeen = false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const CommandParameter& parameter = parameters[i];
        if (!names.insert(parameter.name).second) {
            throw std::invalid_argument(
                fmt::format("{}: parameter '{}' is declared twice", name, parameter.name));
        }
        const bool isList = parameter.kind == ParameterKind::List;
        // bind gives a list all the words that remain, so a parameter after it could never receive
        // one.
        if (isList && i + 1 != parameters.size()) {
            throw std::invalid_argument(
                fmt::format("{}: list parameter '{}' must be last", name, parameter.name));
        }
        if (isList && (parameter.elementKind == ParameterKind::Boolean ||
                       parameter.elementKind == ParameterKind::List)) {
            throw std::invalid_argument(
                fmt::format("{}: list '{}' must hold integers, numbers or texts", name, parameter.name));
        }
        // Words are matched by position. With an optional a before a required b, a single typed
        // word would go to a and leave b missing. A list may follow an optional parameter because
        // it can be empty.
        if (!isList && !parameter.defaultValue && optionalSeen) {
            throw std::invalid_argument(
                fmt::format("{}: required parameter '{}' follows an optional one", name, parameter.name));
        }
        optionalSeen = optionalSeen || parameter.defaultValue.has_value();
    }
}

} // namespace

// A command of the line with its arguments parsed, ready to run once the whole line has parsed.
struct CommandRegistry::BoundCall {
    // Left empty for a help call, which run answers itself by testing isHelp before it would use
    // the handler.
    Handler handler;
    CommandArguments arguments;
    std::optional<std::string> helpTopic;
    bool isHelp = false;
};

void CommandRegistry::add(const std::string& name, const std::string& description,
                          std::vector<CommandParameter> parameters, Handler handler, const void* owner) {
    // Checked before the map is touched, so a refused registration leaves an existing command of
    // that name as it was. Replacing one overwrites its owner too: removeOwnedBy with the former
    // owner then no longer removes it.
    validate(name, parameters);
    commands[lowerCase(name)] = Command{name, description, std::move(parameters), std::move(handler), owner};
}

bool CommandRegistry::remove(std::string_view name) {
    return commands.erase(lowerCase(name)) > 0;
}

void CommandRegistry::removeOwnedBy(const void* owner) {
    // Commands added without an owner hold nullptr, so passing nullptr removes all of those.
    std::erase_if(commands, [owner](const auto& entry) { return entry.second.owner == owner; });
}

bool CommandRegistry::contains(std::string_view name) const {
    return lowerCase(name) == HELP || find(name) != nullptr;
}

// The pointer leads into the map's own node. It survives the adding and removing of other
// commands, but dangles once this one is removed.
const CommandRegistry::Command* CommandRegistry::find(std::string_view name) const {
    const auto found = commands.find(lowerCase(name));
    return found == commands.end() ? nullptr : &found->second;
}

std::string CommandRegistry::usageOf(const Command& command) const {
    std::string line = "usage: " + command.name;
    for (const CommandParameter& parameter : command.parameters) {
        line.append(" ").append(parameter.usage());
    }
    return line;
}

std::string CommandRegistry::usage(std::string_view name) const {
    if (lowerCase(name) == HELP) {
        return "usage: help [command:text]";
    }
    const Command* command = find(name);
    return command ? usageOf(*command) : std::string();
}

std::vector<std::string> CommandRegistry::names() const {
    std::vector<std::string> all{HELP};
    for (const auto& [key, command] : commands) {
        all.push_back(command.name);
    }
    // help was put in first and the stored names keep their capitals, so the list is sorted by
    // lower-case form to bring help to its place.
    std::sort(all.begin(), all.end(),
              [](const std::string& a, const std::string& b) { return lowerCase(a) < lowerCase(b); });
    return all;
}

std::string CommandRegistry::helpText() const {
    std::string text = "Commands:";
    text += "\n  help [command:text] - List the commands, or show how to use one";
    // The map's lower-case keys already give a case-insensitive order.
    for (const auto& [key, command] : commands) {
        // substr(7) cuts off the "usage: " that usageOf puts in front, which is seven characters
        // long.
        text.append("\n  ").append(usageOf(command).substr(7));
        if (!command.description.empty()) {
            text.append(" - ").append(command.description);
        }
    }
    return text;
}

std::string CommandRegistry::helpOn(std::string_view topic) const {
    if (lowerCase(topic) == HELP) {
        return usage(HELP);
    }
    const Command* command = find(topic);
    // An unknown topic yields this text as ordinary help output; run still reports the line as ok.
    if (command == nullptr) {
        return unknownCommand(topic);
    }
    std::string text = usageOf(*command);
    if (!command->description.empty()) {
        text.append("\n").append(command->description);
    }
    return text;
}

CommandResult CommandRegistry::execute(std::string_view line) {
    std::string tokenError;
    const auto split = CommandTokenizer::split(line, tokenError);
    if (!split) {
        return {false, fmt::format("cannot read \"{}\": {}", shown(line), tokenError)};
    }

    // Both lists are filled over the whole line, so each faulty command is reported, not just the
    // first: "foo; bar" with neither registered gives two messages. Commands are looked up here,
    // before any handler runs, so a line cannot use a command that an earlier part of the same
    // line adds.
    std::vector<BoundCall> calls;
    std::vector<std::string> errors;
    for (const std::vector<CommandToken>& words : *split) {
        // front() is valid because split drops commands that have no words.
        const std::string& name = words.front().text;
        if (lowerCase(name) == HELP) {
            if (words.size() > 2) {
                errors.push_back(
                    fmt::format("help: unexpected argument \"{}\"\n{}", shown(words[2].text), usage(HELP)));
                continue;
            }
            BoundCall call;
            call.isHelp = true;
            if (words.size() == 2) {
                // The topic is kept as text and looked up when the call runs, so it reflects
                // commands added or removed earlier on the line.
                call.helpTopic = words[1].text;
            }
            calls.push_back(std::move(call));
            continue;
        }
        const Command* command = find(name);
        if (command == nullptr) {
            errors.push_back(unknownCommand(name));
            continue;
        }
        std::string error;
        std::optional<CommandArguments> arguments = bind(*command, words, error);
        if (!arguments) {
            errors.push_back(fmt::format("{}: {}\n{}", command->name, error, usageOf(*command)));
            continue;
        }
        // The handler is copied out of the map, and the Command pointer is not kept beyond this
        // pass.
        calls.push_back(BoundCall{command->handler, std::move(*arguments), std::nullopt, false});
    }
    if (!errors.empty()) {
        std::string text;
        for (const std::string& error : errors) {
            text.append(text.empty() ? "" : "\n").append(error);
        }
        return {false, text};
    }
    // A blank line arrives here with no calls and gives an ok result with empty text.
    return run(calls);
}

std::optional<CommandArguments>
CommandRegistry::bind(const Command& command, const std::vector<CommandToken>& words, std::string& error) {
    CommandArguments arguments;
    // words[0] is the command's name, so arguments start at 1. next is the first word not yet
    // used.
    std::size_t next = 1;
    for (const CommandParameter& parameter : command.parameters) {
        if (parameter.kind == ParameterKind::List) {
            std::vector<ArgumentValue> items;
            // Takes all the words left. With none left the loop does not run and the handler
            // receives an empty list, not an error.
            for (; next < words.size(); ++next) {
                std::optional<ArgumentValue> item = parseWord(parameter.elementKind, words[next].text);
                if (!item) {
                    error = fmt::format("parameter '{}' expects {}, got \"{}\"", parameter.name,
                                        expectation(parameter.elementKind, true), shown(words[next].text));
                    return std::nullopt;
                }
                items.push_back(std::move(*item));
            }
            arguments.set(parameter.name, listOf(parameter.elementKind, items));
            continue;
        }
        // The words have run out. next stays where it is, so the parameters after this one come
        // here as well and need defaults of their own, unless they are a list.
        if (next >= words.size()) {
            if (!parameter.defaultValue) {
                error = fmt::format("missing parameter '{}'", parameter.name);
                return std::nullopt;
            }
            arguments.set(parameter.name, *parameter.defaultValue);
            continue;
        }
        std::optional<ArgumentValue> value = parseWord(parameter.kind, words[next].text);
        if (!value) {
            error = fmt::format("parameter '{}' expects {}, got \"{}\"", parameter.name,
                                expectation(parameter.kind, false), shown(words[next].text));
            return std::nullopt;
        }
        arguments.set(parameter.name, std::move(*value));
        ++next;
    }
    // Words remain after the last parameter: for a command cmd with two parameters, "cmd 1 2 3"
    // ends the loop with next at 3 of 4 words and reports "3". After a list nothing can remain.
    if (next < words.size()) {
        error =
            fmt::format("unexpected argument \"{}\" ({} takes {} parameter{})", shown(words[next].text),
                        command.name, command.parameters.size(), command.parameters.size() == 1 ? "" : "s");
        return std::nullopt;
    }
    return arguments;
}

// Handlers are copies, so a command that adds or removes commands cannot pull its own handler away.
CommandResult CommandRegistry::run(std::vector<BoundCall>& calls) {
    CommandResult result;
    for (BoundCall& call : calls) {
        if (call.isHelp) {
            const std::string text = call.helpTopic ? helpOn(*call.helpTopic) : helpText();
            result.text.append(result.text.empty() ? "" : "\n").append(text);
            continue;
        }
        // Handlers return nothing, so the result's text comes from help calls alone. An exception
        // thrown by a handler passes through to the caller of execute, and the later calls do not
        // run.
        call.handler(call.arguments);
    }
    return result;
}

} // namespace engine
