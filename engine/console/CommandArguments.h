#pragma once

#include "engine/console/CommandParameter.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The parsed arguments of one command call, by parameter name, defaults filled in. Asking for a name
// the command does not have, or as another kind than declared, is a bug in the handler and throws
// std::logic_error.
class CommandArguments {
public:
    // The value of the Integer, Real, Boolean or Text parameter `name` (given or its default).
    int getInt(std::string_view name) const;
    double getReal(std::string_view name) const;
    bool getBool(std::string_view name) const;
    const std::string& getText(std::string_view name) const;
    // The words of the List parameter `name`, empty when the line ended before it.
    const std::vector<int>& getIntList(std::string_view name) const;
    const std::vector<double>& getRealList(std::string_view name) const;
    const std::vector<std::string>& getTextList(std::string_view name) const;

    // Adds the value of parameter `name` (used by the registry while parsing).
    void set(std::string name, ArgumentValue value);

private:
    template <typename T> const T& get(std::string_view name) const;

    std::vector<std::pair<std::string, ArgumentValue>> values;
};

} // namespace engine
