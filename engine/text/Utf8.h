#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 helpers that never fail: every malformed sequence (a stray continuation byte, a truncated
// or overlong sequence, an encoded surrogate, a value past U+10FFFF) decodes to one U+FFFD for its
// longest broken prefix, and decoding goes on with the next byte.
class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // One decoded code point and the number of bytes it took (at least 1 unless at the end).
    struct Decoded {
        char32_t codepoint = REPLACEMENT;
        std::size_t length = 0;
    };

    // Decodes the code point starting at byte `offset`; a length of 0 means `offset` is at the end.
    static Decoded decodeAt(std::string_view text, std::size_t offset);
    static std::u32string decode(std::string_view text);
    // Encodes one code point; surrogates and values past U+10FFFF become U+FFFD.
    static std::string encode(char32_t codepoint);
    static std::string encode(std::u32string_view codepoints);
    // Number of code points (malformed sequences count as one each).
    static std::size_t length(std::string_view text);
    // Byte offset of the code point at `index`, or text.size() when `index` is past the end.
    static std::size_t byteOffset(std::string_view text, std::size_t index);

    // True for white space (ASCII and Unicode spaces, line and paragraph breaks), control characters
    // and the characters that show nothing (zero-width spaces and joiners, the byte-order mark, the
    // soft hyphen, direction marks and embeddings, variation selectors).
    static bool isBlankOrInvisible(char32_t codepoint);
    // `text` without the blank and invisible characters at either end; malformed bytes stay.
    static std::string_view trimBlankAndInvisible(std::string_view text);
};

} // namespace engine
