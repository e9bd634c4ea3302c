/*
 * Checks the strings that let people into a room: random room codes, codes typed by hand and
 * rejoin tokens. The random ones are drawn 2000 times and collected in a set, whose final size
 * reveals any repeat.
 */
#include "src/net/RoomCode.h"

#include <gtest/gtest.h>
#include <set>

using namespace lanes;

TEST(RoomCode, CodesAreDrawnFromTheUnmistakableAlphabetAndDoNotRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string code = RoomCode::generate();
        ASSERT_EQ(code.size(), RoomCode::LENGTH);
        EXPECT_EQ(code.find_first_not_of(RoomCode::ALPHABET), std::string::npos) << code;
        seen.insert(code);
    }
    // 31^8 codes: a repeat among 2000 draws would mean a broken source.
    EXPECT_EQ(seen.size(), 2000u);
}

// Outer spaces go and letters are raised, while dashes and underscores stay. An inner space, a
// semicolon, non-ASCII bytes or 17 letters get the code refused.
TEST(RoomCode, TypedCodesAreNormalizedOrRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {" abcd2345 ", "ABCD2345"},
        {"Friday-Night_1", "FRIDAY-NIGHT_1"},
        {"", ""},
        {"   ", ""},
        {"ab cd", ""},
        {"room;drop", ""},
        {"\xC3\xA9t\xC3\xA9", ""},
        {"ABCDEFGHIJKLMNOPQ", ""},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(RoomCode::normalize(typed), expected) << typed;
    }
}

TEST(RoomCode, RejoinTokensAre128BitsInHexAndDoNotRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string token = RoomCode::token();
        // At four bits per hex digit, 128 bits make 32 characters.
        ASSERT_EQ(token.size(), 32u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
        seen.insert(token);
    }
    EXPECT_EQ(seen.size(), 2000u);
}
