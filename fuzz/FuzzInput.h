#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Splits a fuzzer's input into pieces at a separator byte, so that one input can feed several
// arguments; missing pieces read as empty.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : rest(reinterpret_cast<const char*>(data), size) {}

    // The text up to the next '\x01' (or the end), consumed.
    std::string_view next() {
        const std::size_t cut = rest.find('\x01');
        const std::string_view piece = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        return piece;
    }
    // The first byte of the next piece as a small number (0 when empty), consumed with the piece.
    int nextSmall() {
        const std::string_view piece = next();
        return piece.empty() ? 0 : static_cast<unsigned char>(piece.front());
    }
    std::string_view remaining() const { return rest; }

private:
    std::string_view rest;
};

} // namespace fuzz
