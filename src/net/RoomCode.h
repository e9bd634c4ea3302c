#pragma once

#include <string>
#include <string_view>

namespace lanes {

// Room codes that nobody can guess: eight characters drawn by the operating system's secure random
// source (libsodium) from 31 letters and digits that cannot be mistaken for one another (no 0/O,
// 1/I/L), about 40 bits.
class RoomCode {
public:
    static constexpr std::string_view ALPHABET = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
    static constexpr std::size_t LENGTH = 8;

    // A fresh code.
    static std::string generate();
    // A fresh rejoin token: 128 bits from the same source, as 32 hexadecimal digits.
    static std::string token();
    // `text` as a code (upper-cased, blanks around it dropped), or empty when it cannot be one.
    static std::string normalize(std::string_view text);
};

} // namespace lanes
