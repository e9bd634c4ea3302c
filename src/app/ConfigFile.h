#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace lanes {

// A scene-data file that cannot be used; the message names the file and the field.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One JSON file of scene data from `<package dir>/assets/config/`. Reading a field that is missing
// or of the wrong kind throws ConfigError naming the file and the field's path, so a malformed file
// stops the boot with a message instead of a half-built scene.
class ConfigFile {
public:
    // Loads `<package dir>/assets/config/<name>`.
    static ConfigFile load(std::string_view name);
    // Loads a file at an explicit path (tests).
    static ConfigFile loadPath(const std::filesystem::path& path);
    // The file `name` whose content is `text` (comments allowed, as in the files).
    static ConfigFile fromText(std::string_view name, std::string_view text);

    const nlohmann::json& root() const { return document; }
    const std::string& fileName() const { return name; }

    // The member `field` of `node`, converted to T. `where` is the node's path for messages
    // ("rounds[2]"); empty for the root.
    template <class T>
    T get(const nlohmann::json& node, std::string_view field, std::string_view where = {}) const {
        const nlohmann::json& value = member(node, field, where);
        // The JSON library converts a number to a type too small for it with a plain cast, which is
        // undefined behaviour: 1e30 for an int (or in a list of ints) must be refused here.
        if (!numbersFit<T>(value)) {
            fail(where, field, "is out of range");
        }
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception&) {
            fail(where, field, "has the wrong type");
        }
    }
    // As `get`, but `fallback` when the member is absent.
    template <class T>
    T getOr(const nlohmann::json& node, std::string_view field, T fallback,
            std::string_view where = {}) const {
        if (!node.is_object() || !node.contains(std::string(field))) {
            return fallback;
        }
        return get<T>(node, field, where);
    }
    // The member `field`, which must exist.
    const nlohmann::json& member(const nlohmann::json& node, std::string_view field,
                                 std::string_view where = {}) const;
    // The member `field`, which must be an array.
    const nlohmann::json& array(const nlohmann::json& node, std::string_view field,
                                std::string_view where = {}) const;
    // Throws ConfigError for `field` of the node at `where`.
    [[noreturn]] void fail(std::string_view where, std::string_view field, std::string_view problem) const;

private:
    // False when `value` is a number (or a list holding numbers, for a list type) that T cannot hold.
    template <class T> static bool numbersFit(const nlohmann::json& value) {
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            return !value.is_number() || numberFits<T>(value);
        } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
            if (value.is_array()) {
                for (const nlohmann::json& element : value) {
                    if (!numbersFit<typename T::value_type>(element)) {
                        return false;
                    }
                }
            }
            return true;
        } else {
            return true;
        }
    }
    // True when the number `value` can be held by T (a whole number for an integer type).
    template <class T> static bool numberFits(const nlohmann::json& value) {
        using Limits = std::numeric_limits<T>;
        if (value.is_number_unsigned()) {
            if constexpr (std::is_integral_v<T>) {
                return std::cmp_less_equal(value.get<std::uint64_t>(), Limits::max());
            } else {
                return true; // every 64-bit whole number lies within a float's range
            }
        }
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if constexpr (std::is_integral_v<T>) {
                return std::cmp_greater_equal(number, Limits::min()) &&
                       std::cmp_less_equal(number, Limits::max());
            } else {
                return true;
            }
        }
        const double number = value.get<double>();
        if constexpr (std::is_integral_v<T>) {
            // The bounds as exact doubles: the lowest value, and 2^digits, the first value past the range.
            return std::isfinite(number) && number >= static_cast<double>(Limits::min()) &&
                   number < std::ldexp(1.0, Limits::digits);
        } else {
            return std::isfinite(number) && std::abs(number) <= static_cast<double>(Limits::max());
        }
    }

    ConfigFile(std::string fileName, nlohmann::json parsed)
        : name(std::move(fileName)), document(std::move(parsed)) {}

    std::string name;
    nlohmann::json document;
};

} // namespace lanes
