/*
 * Draws room codes and rejoin tokens from libsodium's random source, and brings typed text to the
 * upper-case form of a code. The two drawing functions each initialise the library first and throw
 * when that fails; normalising needs no library and answers bad text with an empty string.
 */
#include "src/net/RoomCode.h"

#include <sodium.h>
#include <stdexcept>

namespace lanes {

std::string RoomCode::generate() {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
    std::string code;
    for (std::size_t i = 0; i < LENGTH; ++i) {
        // A bare remainder by 31 would favour some symbols; randombytes_uniform gives each the
        // same chance.
        code.push_back(ALPHABET[randombytes_uniform(static_cast<std::uint32_t>(ALPHABET.size()))]);
    }
    return code;
}

std::string RoomCode::token() {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
    unsigned char bits[16];
    randombytes_buf(bits, sizeof bits);
    // The extra character holds the terminating zero sodium_bin2hex writes; the returned string
    // leaves it out.
    char hex[2 * sizeof bits + 1];
    sodium_bin2hex(hex, sizeof hex, bits, sizeof bits);
    return std::string(hex, 2 * sizeof bits);
}

std::string RoomCode::normalize(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    // Rooms opened by name on the command line may be longer than a drawn code, never outside it.
    if (text.empty() || text.size() > 16) {
        return {};
    }
    std::string code;
    // " ab-1 " becomes "AB-1", while "a b" is turned down for its inner blank.
    for (const char c : text) {
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        const bool letterOrDigit =
            (upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9') || upper == '-' || upper == '_';
        if (!letterOrDigit) {
            return {};
        }
        code.push_back(upper);
    }
    return code;
}

} // namespace lanes
