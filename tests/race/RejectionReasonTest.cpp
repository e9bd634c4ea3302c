/*
 * Checks the line shown to the player and the short tag for each answer reason, with empty strings
 * where nothing was turned down.
 */
#include "src/race/RejectionReason.h"

#include <gtest/gtest.h>

namespace lanes {

TEST(RejectionReason, EachTurnedDownAnswerHasItsLineAndItsWordAndTheOthersNone) {
    // The letter is passed in lower case and must come out as a capital.
    EXPECT_EQ(RejectionReason::text(AnswerReason::WrongStartLetter, 'b', "Fruits"), "Must start with B");
    EXPECT_EQ(RejectionReason::text(AnswerReason::NotInCategory, 'B', "Fruits"), "Not in Fruits");
    // Without a category name the text falls back to a general wording.
    EXPECT_EQ(RejectionReason::text(AnswerReason::NotInCategory, 'B', ""), "Not in this category");
    EXPECT_EQ(RejectionReason::text(AnswerReason::Accepted, 'B', "Fruits"), "");
    EXPECT_EQ(RejectionReason::text(AnswerReason::Empty, 'B', "Fruits"), "");
    EXPECT_STREQ(RejectionReason::tag(AnswerReason::WrongStartLetter), "wrongLetter");
    EXPECT_STREQ(RejectionReason::tag(AnswerReason::NotInCategory), "notInCategory");
    EXPECT_STREQ(RejectionReason::tag(AnswerReason::Empty), "");
}

} // namespace lanes
