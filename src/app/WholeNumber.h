#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace lanes {

// A whole decimal number from `low` to `high` written with digits only (no sign, no blanks), or
// none.
template <class Number> std::optional<Number> wholeNumber(std::string_view text, Number low, Number high) {
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// The whole decimal number that `text` begins with ("67th": 67), or none when it begins with no
// digit or the number does not fit in `Number`.
template <class Number> std::optional<Number> leadingWholeNumber(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    Number value{};
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

} // namespace lanes
