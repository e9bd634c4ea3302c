#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// What a console parameter accepts. A List takes every remaining word of the command (zero or more),
// each of its element kind, and can only be a command's last parameter.
enum class ParameterKind { Integer, Real, Boolean, Text, List };

// A parsed argument: int, double, bool, text, or a list of ints, doubles or texts.
using ArgumentValue = std::variant<int, double, bool, std::string, std::vector<int>, std::vector<double>,
                                   std::vector<std::string>>;

// One typed parameter of a console command, optionally with a default that lets it be left out.
struct CommandParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Text;
    // The kind of each word of a List (Integer, Real or Text); unused otherwise.
    ParameterKind elementKind = ParameterKind::Text;
    std::optional<ArgumentValue> defaultValue;

    // A required integer (32-bit), or one that defaults to `fallback`.
    static CommandParameter integer(std::string name);
    static CommandParameter integer(std::string name, int fallback);
    // A required real number, or one that defaults to `fallback`.
    static CommandParameter real(std::string name);
    static CommandParameter real(std::string name, double fallback);
    // A required boolean (true/false, 1/0, yes/no, on/off), or one that defaults to `fallback`.
    static CommandParameter boolean(std::string name);
    static CommandParameter boolean(std::string name, bool fallback);
    // A required text (one word or a "quoted string"), or one that defaults to `fallback`.
    static CommandParameter text(std::string name);
    static CommandParameter text(std::string name, std::string fallback);
    // The rest of the line as a list of `elementKind` values (Integer, Real or Text).
    static CommandParameter list(std::string name, ParameterKind elementKind = ParameterKind::Text);

    // How the parameter reads in a usage line: "<amount:int>", "[simple:bool=false]", "[ids:int...]".
    std::string usage() const;
};

} // namespace engine
