/*
 * Checks that log messages lose their colour and bold tags before they are stored, read back
 * through a LogCapture, and that ordinary angle brackets are kept.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Log, StripsColourTagsBeforeWriting) {
    LogCapture capture;
    Log::warning("<color=red>Missing</color> table <b>Category</b>");
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].text, "Missing table Category");
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "Missing table"));
    EXPECT_FALSE(capture.contains(LogLevel::Error, "Missing table"));
}

TEST(Log, KeepsAngleBracketsThatAreNoTags) {
    EXPECT_EQ(Log::stripRichText("a < b and c > d"), "a < b and c > d");
}
