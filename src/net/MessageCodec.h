#pragma once

#include "src/net/Message.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lanes {

// The wire form of a Message: a version byte, a type byte, then the fields in a fixed order
// (integers little-endian, texts as a length byte and UTF-8 bytes). Decoding takes nothing on
// trust: a message of another version, an unknown type, a field cut short, a text or list longer
// than its limit, or bytes left over decode to nothing.
class MessageCodec {
public:
    static constexpr std::uint8_t VERSION = 2;
    // No message is longer; a longer packet is dropped unread.
    static constexpr std::size_t MAX_MESSAGE_BYTES = 512;
    // The game's 20 characters of up to four UTF-8 bytes each.
    static constexpr std::size_t MAX_NAME_BYTES = 80;
    static constexpr std::size_t MAX_ANSWER_BYTES = 64;
    static constexpr std::size_t MAX_CODE_BYTES = 16;
    static constexpr std::size_t MAX_TITLE_BYTES = 64;
    static constexpr std::size_t MAX_TOKEN_BYTES = 32;
    static constexpr std::size_t MAX_RACERS = 5;
    // Five people and the computer racers on the lanes of the one still racing.
    static constexpr std::size_t MAX_MEMBERS = 9;
    // The names of the computer racers on seats from RoomMember::COMPUTER_SEATS on are the server's
    // own short ones; the bound keeps a full room's list within one message.
    static constexpr std::size_t MAX_COMPUTER_NAME_BYTES = 16;
    static constexpr std::size_t MAX_CATEGORIES = 8;

    // The bytes of `message`. Texts and lists beyond their limits are cut to them.
    static std::vector<std::uint8_t> encode(const Message& message);
    // The message in `bytes`, or none when they are not exactly one valid message.
    static std::optional<Message> decode(std::span<const std::uint8_t> bytes);
};

} // namespace lanes
