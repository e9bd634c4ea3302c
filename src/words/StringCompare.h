#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace lanes {

// Pure text functions that answer validation rests on: the reduction of a text to the characters
// that count for matching, and edit distances. Texts are compared unit by unit and case-sensitively
// (callers upper-case both sides first); on UTF-8 text a unit is a byte, which is one character
// for the reduced ASCII text the game compares.
class StringCompare {
public:
    // "No match": the result of a bounded distance that exceeds its threshold.
    static constexpr int NO_MATCH = 2147483647;

    // Only the ASCII letters and digits of `str`, in their order and case; every other character
    // (spaces, signs, NUL, every byte of a non-ASCII character) is dropped.
    static std::string RemoveSpecialCharacters(std::string_view str);

    // The restricted Damerau-Levenshtein distance (optimal string alignment: insertions, deletions,
    // substitutions and adjacent transpositions at cost 1) when it is at most `threshold`,
    // otherwise NO_MATCH. Gives up as soon as a row of the table exceeds the threshold.
    static int DamerauLevenshteinDistance(std::string_view source, std::string_view target, int threshold);
    static int DamerauLevenshteinDistance(std::u16string_view source, std::u16string_view target,
                                          int threshold);

    // The plain Levenshtein distance over the full table, without a threshold.
    static int CalcLevenshteinDistance(std::string_view a, std::string_view b);

private:
    template <class T> static void Swap(T& a, T& b) noexcept {
        T kept = std::move(a);
        a = std::move(b);
        b = std::move(kept);
    }
    template <class Text> static int boundedDistance(Text source, Text target, int threshold);
};

} // namespace lanes
