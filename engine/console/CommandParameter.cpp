/*
 * Builds the descriptions of console parameters and formats them for usage lines. Each scalar kind
 * has a factory with a fallback and one without, and all of them go through make(). An empty
 * defaultValue marks a scalar as required, and usage() reads that same field to choose between
 * angle and square brackets.
 */
#include "engine/console/CommandParameter.h"

#include <fmt/format.h>

namespace engine {
namespace {

const char* kindName(ParameterKind kind) {
    switch (kind) {
    case ParameterKind::Integer:
        return "int";
    case ParameterKind::Real:
        return "real";
    case ParameterKind::Boolean:
        return "bool";
    // Text and List leave the switch for the shared return below. For a list, usage() passes the
    // element kind instead, so the word describes its entries.
    case ParameterKind::Text:
    case ParameterKind::List:
        break;
    }
    return "text";
}

// Visitor with an overload for each type an ArgumentValue can hold; std::visit picks the one for
// the value held.
struct DefaultText {
    std::string operator()(int v) const { return std::to_string(v); }
    // Gives the shortest form that reads back as the same number, so 0.5 stays 0.5, where
    // std::to_string would give 0.500000.
    std::string operator()(double v) const { return fmt::format("{}", v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const {
        // Quotes keep an empty text visible and a text with spaces together as one value: hello
        // stays bare, while hello world is put in quotes.
        return v.empty() || v.find(' ') != std::string::npos ? fmt::format("\"{}\"", v) : v;
    }
    // Lists have no defaults: left out, a list is empty.
    template <typename T> std::string operator()(const std::vector<T>&) const { return ""; }
};

std::string defaultText(const ArgumentValue& value) {
    return std::visit(DefaultText{}, value);
}

CommandParameter make(std::string name, ParameterKind kind, std::optional<ArgumentValue> fallback) {
    CommandParameter parameter;
    parameter.name = std::move(name);
    parameter.kind = kind;
    parameter.defaultValue = std::move(fallback);
    return parameter;
}

} // namespace

CommandParameter CommandParameter::integer(std::string name) {
    return make(std::move(name), ParameterKind::Integer, std::nullopt);
}

CommandParameter CommandParameter::integer(std::string name, int fallback) {
    // The static type of the fallback selects the variant alternative, here int, so the stored
    // default matches the declared kind.
    return make(std::move(name), ParameterKind::Integer, fallback);
}

CommandParameter CommandParameter::real(std::string name) {
    return make(std::move(name), ParameterKind::Real, std::nullopt);
}

CommandParameter CommandParameter::real(std::string name, double fallback) {
    return make(std::move(name), ParameterKind::Real, fallback);
}

CommandParameter CommandParameter::boolean(std::string name) {
    return make(std::move(name), ParameterKind::Boolean, std::nullopt);
}

CommandParameter CommandParameter::boolean(std::string name, bool fallback) {
    return make(std::move(name), ParameterKind::Boolean, fallback);
}

CommandParameter CommandParameter::text(std::string name) {
    return make(std::move(name), ParameterKind::Text, std::nullopt);
}

CommandParameter CommandParameter::text(std::string name, std::string fallback) {
    return make(std::move(name), ParameterKind::Text, std::move(fallback));
}

CommandParameter CommandParameter::list(std::string name, ParameterKind elementKind) {
    CommandParameter parameter = make(std::move(name), ParameterKind::List, std::nullopt);
    // make() leaves the element kind at Text, so it is set afterwards.
    parameter.elementKind = elementKind;
    return parameter;
}

std::string CommandParameter::usage() const {
    // Lists come first because they carry no default and would otherwise be shown in the angle
    // brackets of a required parameter.
    if (kind == ParameterKind::List) {
        return fmt::format("[{}:{}...]", name, kindName(elementKind));
    }
    if (defaultValue) {
        // An integer named amount with default 5 reads [amount:int=5].
        return fmt::format("[{}:{}={}]", name, kindName(kind), defaultText(*defaultValue));
    }
    return fmt::format("<{}:{}>", name, kindName(kind));
}

} // namespace engine
