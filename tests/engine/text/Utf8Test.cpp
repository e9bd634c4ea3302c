/*
 * Feeds good and broken byte strings to the UTF-8 functions and checks that broken input turns
 * into replacement characters in a fixed way. Decoding runs as a table of cases, each also checked
 * against length(), which must count what decode() returns. The remaining tests cover encoding,
 * byte offsets and trimming, where malformed bytes must keep their place and their value.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The name serves twice, as the message of a failure and, cleaned up below, as part of the test's
// name; it has to be unique in the table.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

constexpr char32_t R = Utf8::REPLACEMENT;

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

} // namespace

// A sequence cut short counts as one error: E2 82 gives one replacement. A byte that can't
// continue the one before it starts anew, so ED A0 80 gives three, since A0 is not allowed after
// ED, and F4 90 80 80 gives four.
TEST_P(Utf8Decoding, DecodesGoodTextAndReplacesEachBrokenSequenceOnce) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(Utf8::decode(c.bytes), c.expected) << c.name;
    EXPECT_EQ(Utf8::length(c.bytes), c.expected.size()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decoding,
                         ::testing::Values(DecodeCase{"ascii", "Ab c", U"Ab c"},
                                           DecodeCase{"two to four bytes", "ä€😀", U"ä€😀"},
                                           DecodeCase{"stray continuation", "a\x80z", {U'a', R, U'z'}},
                                           DecodeCase{"truncated at the end", "a\xE2\x82", {U'a', R}},
                                           DecodeCase{"truncated before ascii", "\xE2\x82z", {R, U'z'}},
                                           DecodeCase{"overlong slash", "\xC0\xAF", {R, R}},
                                           DecodeCase{"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
                                           DecodeCase{"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
                                           DecodeCase{"invalid lead bytes", "\xFF\xFE", {R, R}}),
                         [](const auto& testInfo) {
                             std::string name = testInfo.param.name;
                             for (char& ch : name) {
                                 // GoogleTest accepts only letters, digits and underscores here,
                                 // so "past U+10FFFF" becomes "past_U_10FFFF". The cast is needed
                                 // because isalnum is undefined for negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(Utf8, EncodesWhatItDecodesAndReplacesValuesThatAreNoCharacters) {
    std::u32string text = U"Zürich €5 😀";
    EXPECT_EQ(Utf8::decode(Utf8::encode(text)), text);
    // D800 is a surrogate and 110000 lies one past the last code point; neither has a UTF-8 form.
    EXPECT_EQ(Utf8::encode(char32_t{0xD800}), Utf8::encode(Utf8::REPLACEMENT));
    EXPECT_EQ(Utf8::encode(char32_t{0x110000}), Utf8::encode(Utf8::REPLACEMENT));
}

TEST(Utf8, FindsTheByteOffsetOfACodePointAndClampsPastTheEnd) {
    std::string text = "aä\xFF€";
    EXPECT_EQ(Utf8::byteOffset(text, 0), 0u);
    // The bytes are 0 for "a", 1 and 2 for "ä", 3 for the broken FF and 4 to 6 for "€". Code point
    // 2 therefore starts at byte 3, and index 9 is clamped to the size, 7.
    EXPECT_EQ(Utf8::byteOffset(text, 2), 3u);
    EXPECT_EQ(Utf8::byteOffset(text, 3), 4u);
    EXPECT_EQ(Utf8::byteOffset(text, 9), text.size());
    // At the end the decoded length is 0, so a loop that steps by it has to test for the end
    // itself.
    EXPECT_EQ(Utf8::decodeAt(text, text.size()).length, 0u);
}

TEST(Utf8, TrimmingDropsBlankAndInvisibleCharactersAtBothEndsOnly) {
    // Some literals are split before "Apple" and "clair" because a hex escape takes in all hex
    // digits that follow: the A or c would otherwise become part of the byte.
    const std::pair<std::string, std::string> cases[] = {
        {"Apple", "Apple"},
        {"  Apple  ", "Apple"},
        {"\tApple\r\n", "Apple"},
        {"\xE2\x80\x8B"
         "Apple",
         "Apple"}, // zero-width space
        {"\xEF\xBB\xBF"
         "Apple\xE2\x80\x8D",
         "Apple"}, // byte-order mark, zero-width joiner
        {"\xC2\xA0\xE3\x80\x80"
         "Apple\xC2\xAD",
         "Apple"}, // no-break and ideographic spaces, soft hyphen
        {"\xE2\x80\x8E\xE2\x81\xA0New York\xE2\x80\xAF",
         "New York"}, // marks and joiners around, space inside kept
        {"A p p l e", "A p p l e"},
        {"", ""},
        {" \xE2\x80\x8B ", ""},
        {"\xFF"
         "Apple",
         "\xFF"
         "Apple"}, // a malformed byte shows as U+FFFD: kept
        {"\xEF\xBF\xBD ", "\xEF\xBF\xBD"},
        {"\xC3\x89"
         "clair ",
         "\xC3\x89"
         "clair"}, // accented letters are letters
    };
    for (const auto& [text, trimmed] : cases) {
        EXPECT_EQ(Utf8::trimBlankAndInvisible(text), trimmed) << text;
    }
}
