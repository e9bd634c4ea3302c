/*
 * Parses short marked-up strings and checks the result from several sides: runs hold a stretch of
 * text with its style, characters hold a style and an index into the source, and plainText() shows
 * what is left to read. A tag that was understood must vanish from the plain text and change the
 * style; one that was refused must stay in it letter for letter.
 */
#include "engine/text/RichText.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(RichText, SplitsColourTagsIntoRunsAndRemembersWhereEachCharacterCameFrom) {
    RichText text = RichText::parse("<color=#FFD700>1st</color> place");
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.runs()[0].text, "1st");
    EXPECT_EQ(text.runs()[0].style.color, Color::fromHex("#FFD700"));
    EXPECT_EQ(text.runs()[1].text, " place");
    EXPECT_FALSE(text.runs()[1].style.color.has_value());

    EXPECT_EQ(text.plainText(), "1st place");
    // The opening tag takes indices 0 to 14, so "1" comes from 15; the closing tag takes 18 to 25,
    // so the space after it comes from 26. The source length counts tags as well: 15 + 3 + 8 + 6 =
    // 32.
    EXPECT_EQ(text.sourceLength(), 32u);
    ASSERT_EQ(text.characters().size(), 9u);
    EXPECT_EQ(text.characters()[0].sourceIndex, 15u);
    EXPECT_EQ(text.characters()[3].sourceIndex, 26u);
}

TEST(RichText, NestsStylesAndRestoresTheOuterOneWhenATagCloses) {
    RichText text = RichText::parse("a<b>b<color=red><size=40>c</size>d</color></b>e");
    ASSERT_EQ(text.characters().size(), 5u);
    const auto& chars = text.characters();
    EXPECT_FALSE(chars[0].style.bold);
    EXPECT_TRUE(chars[1].style.bold);
    // "c" has bold, red and size 40 at once. Closing the size tag must undo the size alone, so "d"
    // below is still red and bold.
    EXPECT_EQ(chars[2].style.color, Color(1, 0, 0, 1));
    EXPECT_EQ(chars[2].style.size, 40.0f);
    EXPECT_EQ(chars[3].style.color, Color(1, 0, 0, 1));
    EXPECT_FALSE(chars[3].style.size.has_value());
    EXPECT_TRUE(chars[3].style.bold);
    EXPECT_EQ(chars[4].style, TextStyle{});
}

TEST(RichText, KeepsWhatIsNoWellFormedTagAsLiteralText) {
    for (const char* literal : {"a < b > c", "<foo>x</foo>", "</color>x", "<color=nocolour>x", "<size=big>x",
                                "<b=1>x", "<color=#FFD700", "<color>x"}) {
        EXPECT_EQ(RichText::parse(literal).plainText(), literal) << literal;
    }
    // A closing tag that does not close the innermost open one is text; open tags run to the end.
    RichText misnested = RichText::parse("<b><i>x</b>y");
    EXPECT_EQ(misnested.plainText(), "x</b>y");
    EXPECT_TRUE(misnested.characters().back().style.italic);
}

TEST(RichText, AcceptsQuotedValuesAlphaAndUpperCaseNames) {
    RichText text = RichText::parse("<COLOR=\"#00000000\">h</COLOR>i");
    // The "i" must form a second run: were the upper-case closing tag not recognised, it would
    // stay in the first.
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.runs()[0].style.color, Color(0, 0, 0, 0));
}

TEST(RichText, PlainTextKeepsTagsAsTheyAre) {
    RichText text = RichText::plain("<b>x</b>");
    EXPECT_EQ(text.plainText(), "<b>x</b>");
    EXPECT_EQ(text.characters().size(), 8u);
}
