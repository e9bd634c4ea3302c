/*
 * Keeps a command's arguments as pairs of name and value and hands them out by type. The public
 * getters share one private template, which checks the name first and then the kind.
 */
#include "engine/console/CommandArguments.h"

#include <fmt/format.h>
#include <stdexcept>

namespace engine {

// Searches in the order of the set() calls, so the first of two equal names wins. The reference
// points into the stored values, and a later set() may invalidate it.
template <typename T> const T& CommandArguments::get(std::string_view name) const {
    for (const auto& [key, value] : values) {
        if (key != name) {
            continue;
        }
        // The held type must match exactly, without number conversion: getReal on a stored int
        // throws.
        if (const T* typed = std::get_if<T>(&value)) {
            return *typed;
        }
        throw std::logic_error(
            fmt::format("console parameter '{}' was read as another kind than declared", name));
    }
    throw std::logic_error(fmt::format("console command has no parameter '{}'", name));
}

int CommandArguments::getInt(std::string_view name) const {
    return get<int>(name);
}

double CommandArguments::getReal(std::string_view name) const {
    return get<double>(name);
}

bool CommandArguments::getBool(std::string_view name) const {
    return get<bool>(name);
}

const std::string& CommandArguments::getText(std::string_view name) const {
    return get<std::string>(name);
}

const std::vector<int>& CommandArguments::getIntList(std::string_view name) const {
    return get<std::vector<int>>(name);
}

const std::vector<double>& CommandArguments::getRealList(std::string_view name) const {
    return get<std::vector<double>>(name);
}

const std::vector<std::string>& CommandArguments::getTextList(std::string_view name) const {
    return get<std::vector<std::string>>(name);
}

void CommandArguments::set(std::string name, ArgumentValue value) {
    values.emplace_back(std::move(name), std::move(value));
}

} // namespace engine
