/*
 * Checks how a typed answer is judged against a start letter and a category, with a small
 * stand-alone word lookup passed in as a function. The table test runs one check per row and
 * compares the reason, the display form and the accepted flag. The last test records what the
 * lookup is asked, which proves the order of the steps: letter first, word data second.
 */
#include "src/race/AnswerCheck.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lanes::testing {
namespace {

struct AnswerCase {
    const char* typed;
    AnswerReason reason;
    const char* entry; // the accepted display form, "" otherwise
};

// The word data as this table knows it: BANANA and BREAD BOX are fruits, nothing else is.
std::string fruits(const Category&, const std::string& upper) {
    if (upper == "BANANA") {
        return "Banana";
    }
    // An empty string means the word is not in the category.
    return upper == "BREAD BOX" ? "Bread box" : "";
}

class AnswerCheckTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerCheckTest, TheStartLetterIsCheckedFirstAndThenTheWordData) {
    const AnswerCase c = GetParam();
    const AnswerOutcome outcome =
        AnswerCheck::check(Category{7, "Fruits", "", "fruits"}, 'b', c.typed, fruits);
    EXPECT_EQ(outcome.reason, c.reason) << c.typed;
    EXPECT_EQ(outcome.entry, c.entry) << c.typed;
    EXPECT_EQ(outcome.accepted(), c.reason == AnswerReason::Accepted);
}

// The second row has leading spaces and a trailing zero-width space, which must both go before the
// lookup sees BREAD BOX. Only a string with no characters counts as Empty: three spaces give
// WrongStartLetter instead.
INSTANTIATE_TEST_SUITE_P(Answers, AnswerCheckTest,
                         ::testing::Values(AnswerCase{"banana", AnswerReason::Accepted, "Banana"},
                                           AnswerCase{"  Bread box\u200b", AnswerReason::Accepted,
                                                      "Bread box"},
                                           AnswerCase{"", AnswerReason::Empty, ""},
                                           AnswerCase{"   ", AnswerReason::WrongStartLetter, ""},
                                           AnswerCase{"apple", AnswerReason::WrongStartLetter, ""},
                                           AnswerCase{"\u00e9clair", AnswerReason::WrongStartLetter, ""},
                                           AnswerCase{"blueberry", AnswerReason::NotInCategory, ""}));

TEST(AnswerCheckRule, AWordWithTheWrongFirstLetterNeverReachesTheWordData) {
    std::vector<std::string> asked;
    auto recording = [&](const Category&, const std::string& upper) {
        asked.push_back(upper);
        return std::string();
    };
    const Category fruitsCategory{7, "Fruits", "", "fruits"};
    AnswerCheck::check(fruitsCategory, 'B', "cherry", recording);
    AnswerCheck::check(fruitsCategory, 'B', "", recording);
    // Neither the wrong letter nor the empty answer may cost a lookup. The comparison below then
    // also proves that the third check asks exactly once.
    EXPECT_TRUE(asked.empty());
    AnswerCheck::check(fruitsCategory, 'B', " berry ", recording);
    EXPECT_EQ(asked, std::vector<std::string>{"BERRY"}) << "asked trimmed and upper-cased";
}

} // namespace
} // namespace lanes::testing
