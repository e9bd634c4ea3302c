/*
 * Checks that leadingWholeNumber reads the digits a text starts with, so "67th" gives 67, and
 * gives nullopt for an empty text, a first character that is no digit, or a number beyond int.
 */
#include "src/app/WholeNumber.h"

#include <gtest/gtest.h>
#include <optional>

using namespace lanes;

TEST(WholeNumber, ThePlaceOnAScreenIsTheNumberItsTextBeginsWith) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"67th", 67},           {"1st", 1},
        {"1008th", 1008},       {"2", 2},
        {"", std::nullopt},     {"th", std::nullopt},
        {"-3rd", std::nullopt}, {" 4th", std::nullopt},
        {"+4th", std::nullopt}, {"99999999999th", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(leadingWholeNumber<int>(text), expected) << text;
    }
}
