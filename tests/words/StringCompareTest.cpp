/*
 * Checks how answers are reduced to plain letters and digits, and the two edit distances between
 * texts. The bounded distance is tested with chosen pairs and then with random ones, whose results
 * have to agree with referenceDistance(), which fills the whole table and knows no limit. Above
 * its threshold the bounded distance gives NO_MATCH instead of a number of edits. The plain
 * distance has no threshold and counts a swap of neighbours as two edits.
 */
#include "src/words/StringCompare.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using lanes::StringCompare;

namespace {

constexpr int NO_MATCH = StringCompare::NO_MATCH;

// The optimal-string-alignment distance over the full table, as a reference for the bounded one.
int referenceDistance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i characters of a and the first j of b. The extra
    // row and column stand for the empty text, where the distance is simply the length of the
    // other one.
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = static_cast<int>(i);
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two swapped neighbours cost one edit on top of the cell before both of them: for AB
            // and BA, d[2][2] becomes d[0][0] + 1 = 1 instead of 2. The checks on i and j keep the
            // indexes from going below zero.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + cost);
            }
        }
    }
    return d[a.size()][b.size()];
}

// The length starts at 1, so empty texts are covered by the chosen cases only.
std::string randomText(std::mt19937& rng, int maxLength) {
    std::uniform_int_distribution<int> length(1, maxLength);
    std::uniform_int_distribution<int> letter(0, 3); // a small alphabet makes near misses common
    std::string text(static_cast<std::size_t>(length(rng)), 'A');
    for (char& c : text) {
        c = static_cast<char>('A' + letter(rng));
    }
    return text;
}

} // namespace

TEST(StringCompare, RemoveSpecialCharactersKeepsOnlyAsciiLettersAndDigitsInTheirCase) {
    // The text with a zero byte needs its explicit length, or it would end after the A. The emoji
    // literal is split before "apple" because the a would otherwise be read as another digit of
    // the hex escape.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ice-cream!", "icecream"},
        {"Salt & pepper", "Saltpepper"},
        {"AbC123xyz", "AbC123xyz"},
        {"Crème brûlée", "Crmebrle"},
        {"!?. -:&'", ""},
        {"", ""},
        {std::string("A\0B", 3), "AB"},
        {"\xF0\x9F\x8D\x8E"
         "apple\xE2\x80\x8B",
         "apple"},                                     // emoji and a zero-width space
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 42", "42"}, // right-to-left letters
        {"x'); DROP TABLE CategoryEntry;--", "xDROPTABLECategoryEntry"},
    };
    for (const auto& [text, reduced] : cases) {
        EXPECT_EQ(StringCompare::RemoveSpecialCharacters(text), reduced) << text;
    }
}

TEST(StringCompare, BoundedDistanceFollowsTheRestrictedTranspositionRuleAndTheThreshold) {
    struct Case {
        std::string source;
        std::string target;
        int threshold;
        int expected;
    };
    // In the STRAWBERRY pair two swaps, RA and RY, make a distance of 2. In the last pair one swap
    // and one added letter also make 2, found with NO_MATCH as the threshold.
    const std::vector<Case> cases = {
        {"APPLE", "APPLE", 0, 0},
        {"", "", 0, 0},
        {"AB", "BA", 1, 1},  // one transposition
        {"ABC", "CA", 3, 3}, // a transposed pair is not edited again
        {"ABC", "CA", 2, NO_MATCH},
        {"KITTEN", "SITTING", 3, 3}, // a distance equal to the threshold is returned
        {"KITTEN", "SITTING", 2, NO_MATCH},
        {"A", "ABCD", 2, NO_MATCH}, // lengths too far apart
        {"BANANA", "BANANAS", 1, 1},
        {"APLPE", "APPLE", 1, 1},
        {"STRAWBERRY", "STARWBERYR", 2, 2},
        {"ABCDEF", "", NO_MATCH, NO_MATCH}, // no column takes part in the row minimum of an empty text
        {"ABCDEF", "ABDCEFG", NO_MATCH, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringCompare::DamerauLevenshteinDistance(c.source, c.target, c.threshold), c.expected)
            << c.source << " / " << c.target << " / " << c.threshold;
        // The distance is the same in both directions, so swapping the texts must not change the
        // result or the early exit.
        EXPECT_EQ(StringCompare::DamerauLevenshteinDistance(c.target, c.source, c.threshold), c.expected)
            << "swapped: " << c.target << " / " << c.source;
    }
}

TEST(StringCompare, BoundedDistanceAgreesWithTheFullTableOnRandomTexts) {
    // The fixed seed repeats the same texts on each run with the same standard library.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 20000; ++round) {
        const std::string a = randomText(rng, 12);
        const std::string b = randomText(rng, 12);
        const int threshold = std::uniform_int_distribution<int>(0, 10)(rng);
        const int full = referenceDistance(a, b);
        // A distance equal to the threshold still counts as a match.
        const int expected = full <= threshold ? full : NO_MATCH;
        ASSERT_EQ(StringCompare::DamerauLevenshteinDistance(a, b, threshold), expected)
            << a << " / " << b << " / " << threshold;
    }
}

TEST(StringCompare, SixteenBitTextsAreComparedUnitByUnit) {
    // The accented letter is one 16-bit unit, so a single replacement is enough. In UTF-8 it takes
    // two bytes, one to replace and one to remove.
    EXPECT_EQ(StringCompare::DamerauLevenshteinDistance(u"caf\u00e9", u"cafe", 2), 1);
    EXPECT_EQ(StringCompare::DamerauLevenshteinDistance("caf\u00e9", "cafe", 2), 2) << "two UTF-8 bytes";
}

TEST(StringCompare, PlainDistanceCountsEditsWithoutTranspositions) {
    EXPECT_EQ(StringCompare::CalcLevenshteinDistance("", ""), 0);
    EXPECT_EQ(StringCompare::CalcLevenshteinDistance("", "abc"), 3);
    EXPECT_EQ(StringCompare::CalcLevenshteinDistance("abcd", ""), 4);
    EXPECT_EQ(StringCompare::CalcLevenshteinDistance("kitten", "sitting"), 3);
    // The bounded distance gives 1 for such a pair, because it knows swaps.
    EXPECT_EQ(StringCompare::CalcLevenshteinDistance("ab", "ba"), 2);
    EXPECT_EQ(StringCompare::CalcLevenshteinDistance("flaw", "lawn"), 2);
}
