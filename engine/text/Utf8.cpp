#include "engine/text/Utf8.h"

namespace engine {
namespace {

constexpr bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The accepted range of the second byte depends on the lead byte: this is what rules out
// overlong forms, surrogates and values past U+10FFFF (Unicode table 3-7).
struct LeadInfo {
    int length;
    unsigned char secondMin;
    unsigned char secondMax;
    char32_t bits;
};

LeadInfo leadInfo(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF, static_cast<char32_t>(lead & 0x1F)};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF, 0};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F, 0xD};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF, static_cast<char32_t>(lead & 0x0F)};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF, 0};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF, static_cast<char32_t>(lead & 0x07)};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F, 4};
    }
    return {0, 0, 0, 0};
}

} // namespace

Utf8::Decoded Utf8::decodeAt(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) {
        return {REPLACEMENT, 0};
    }
    auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    LeadInfo info = leadInfo(lead);
    if (info.length == 0) {
        return {REPLACEMENT, 1};
    }
    char32_t value = info.bits;
    for (int i = 1; i < info.length; ++i) {
        std::size_t at = offset + static_cast<std::size_t>(i);
        if (at >= text.size()) {
            return {REPLACEMENT, static_cast<std::size_t>(i)};
        }
        auto byte = static_cast<unsigned char>(text[at]);
        bool inRange = i == 1 ? (byte >= info.secondMin && byte <= info.secondMax) : isContinuation(byte);
        if (!inRange) {
            return {REPLACEMENT, static_cast<std::size_t>(i)};
        }
        value = (value << 6) | (byte & 0x3F);
    }
    return {value, static_cast<std::size_t>(info.length)};
}

std::u32string Utf8::decode(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        Decoded decoded = decodeAt(text, offset);
        result.push_back(decoded.codepoint);
        offset += decoded.length;
    }
    return result;
}

std::string Utf8::encode(char32_t codepoint) {
    if (codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
        codepoint = REPLACEMENT;
    }
    std::string out;
    if (codepoint < 0x80) {
        out.push_back(static_cast<char>(codepoint));
    } else if (codepoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codepoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else if (codepoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codepoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codepoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    }
    return out;
}

std::string Utf8::encode(std::u32string_view codepoints) {
    std::string out;
    out.reserve(codepoints.size());
    for (char32_t codepoint : codepoints) {
        out += encode(codepoint);
    }
    return out;
}

std::size_t Utf8::length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < text.size(); ++count) {
        offset += decodeAt(text, offset).length;
    }
    return count;
}

std::size_t Utf8::byteOffset(std::string_view text, std::size_t index) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < index && offset < text.size(); ++i) {
        offset += decodeAt(text, offset).length;
    }
    return offset;
}

bool Utf8::isBlankOrInvisible(char32_t c) {
    if (c <= 0x20 || (c >= 0x7F && c <= 0xA0)) {
        return true; // ASCII controls and space, DEL, C1 controls (NEL among them), no-break space
    }
    switch (c) {
    case 0x00AD: // soft hyphen
    case 0x034F: // combining grapheme joiner
    case 0x061C: // Arabic letter mark
    case 0x115F: // Hangul fillers
    case 0x1160:
    case 0x1680: // Ogham space mark
    case 0x180E: // Mongolian vowel separator
    case 0x202F: // narrow no-break space
    case 0x205F: // medium mathematical space
    case 0x3000: // ideographic space
    case 0x3164: // Hangul filler
    case 0xFEFF: // byte-order mark, zero-width no-break space
    case 0xFFA0: // halfwidth Hangul filler
        return true;
    default:
        break;
    }
    return (c >= 0x2000 && c <= 0x200F) || // spaces of every width, zero-width space and joiners, marks
           (c >= 0x2028 && c <= 0x202E) || // line and paragraph separators, embeddings and overrides
           (c >= 0x2060 && c <= 0x206F) || // word joiner, invisible operators, isolates
           (c >= 0xFE00 && c <= 0xFE0F) || // variation selectors
           (c >= 0xFFF0 && c <= 0xFFF8) || // unassigned specials
           (c >= 0xE0000 && c <= 0xE0FFF); // tags and supplementary variation selectors
}

std::string_view Utf8::trimBlankAndInvisible(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        // A malformed sequence decodes to U+FFFD, which shows, so it ends the trimming like any letter.
        const Decoded decoded = decodeAt(text, begin);
        if (!isBlankOrInvisible(decoded.codepoint)) {
            break;
        }
        begin += decoded.length;
    }
    // The end is found by walking forward: the last visible code point ends the text.
    std::size_t end = begin;
    for (std::size_t offset = begin; offset < text.size();) {
        const Decoded decoded = decodeAt(text, offset);
        offset += decoded.length;
        if (!isBlankOrInvisible(decoded.codepoint)) {
            end = offset;
        }
    }
    return text.substr(begin, end - begin);
}

} // namespace engine
