/*
 * Builds layouts from the default font and compares lines and quads with numbers taken from the
 * same font's metrics, so that no glyph width is written into the tests. A layout goes from text
 * and settings to lines, which carry baseline, left edge and width, and to quads, one for each
 * source code point, tags included. Because of that, many tests find a character by its index in
 * the source string. The last tests check the font and the glyph atlas directly, without a layout.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Holds the default font and the helpers for the layout tests. The boxes use size 20, so a width
// measured with the font must be asked for at 20 to be comparable.
class TextLayoutTest : public ::testing::Test {
protected:
    const Font& font = *Font::defaultFont();

    // Centres the rectangle on the origin: a width of 400 reaches from -200 to 200. The alignment
    // test relies on this when it expects centred text around 0 and right-aligned text to end at
    // half the width.
    TextSettings box(float width, float height, TextAnchor alignment = TextAnchor::UpperLeft) const {
        TextSettings settings;
        settings.fontSize = 20;
        settings.rectMin = {-width / 2, -height / 2};
        settings.rectSize = {width, height};
        settings.alignment = alignment;
        return settings;
    }

    // The characters of each line, tags and line breaks left out.
    static std::vector<std::string> lineTexts(const TextLayout& layout) {
        // One entry is made per laid-out line before any quad is read, so a line without visible
        // text still appears as an empty string and quad.line can be used as the index.
        std::vector<std::string> lines(layout.lines().size());
        for (const CharacterQuad& quad : layout.quads()) {
            if (!quad.isTag && quad.codepoint != U'\n') {
                lines[static_cast<std::size_t>(quad.line)] += Utf8::encode(quad.codepoint);
            }
        }
        return lines;
    }
};

} // namespace

TEST_F(TextLayoutTest, WrapsAtSpacesBreaksLoneLongWordsAndHonoursLineFeeds) {
    // The box is 2.5 words wide: two words and the space between them fit, a third does not. The
    // space at the break stays on the first line, which is why its expected text ends in a blank.
    float wordWidth = font.advance(U'W', 20) * 4;
    TextSettings settings = box(wordWidth * 2.5f, 500);

    TextLayout layout = TextLayout::build(font, "WWWW WWWW WWWW\nWW", settings);
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"WWWW WWWW ", "WWWW", "WW"}));
    for (const TextLine& line : layout.lines()) {
        EXPECT_LE(line.width, settings.rectSize.x);
    }

    // Twelve letters in a box exactly four letters wide. With no space to break at, the word is
    // cut into 4 + 4 + 4, and a line that just fills the width has to count as fitting.
    TextLayout longWord = TextLayout::build(font, "WWWWWWWWWWWW", box(wordWidth, 500));
    EXPECT_EQ(lineTexts(longWord), (std::vector<std::string>{"WWWW", "WWWW", "WWWW"}));

    // Without wrapping only the line feed breaks the text, whatever the width.
    settings.wrap = false;
    EXPECT_EQ(TextLayout::build(font, "WWWW WWWW WWWW\nWW", settings).lines().size(), 2u);
}

TEST_F(TextLayoutTest, AlignsEachLineAndTheBlockInAllNineWays) {
    const float width = 400;
    const float height = 300;
    for (int i = 0; i < 9; ++i) {
        // The cast depends on the order of the enumerators: the remainder by 3 is the column
        // (left, centre, right) and the quotient is the row (top, middle, bottom). For example 5
        // gives column 2 and row 1, the middle right.
        auto anchor = static_cast<TextAnchor>(i);
        TextLayout layout = TextLayout::build(font, "Go\nLonger line", box(width, height, anchor));
        ASSERT_EQ(layout.lines().size(), 2u);
        const TextLine& first = layout.lines()[0];
        const TextLine& second = layout.lines()[1];
        float lineHeight = font.metrics(20).lineHeight();
        // The y axis points up, so the top of the block lies one ascent above the first baseline
        // and its bottom two line heights below that top. In a box 300 high, the top rows expect
        // 150 and the bottom rows -150.
        float blockTop = first.baseline + font.metrics(20).ascent;
        float blockBottom = blockTop - 2 * lineHeight;
        EXPECT_FLOAT_EQ(first.baseline - second.baseline, lineHeight);
        for (const TextLine& line : layout.lines()) {
            switch (i % 3) {
            case 0:
                EXPECT_FLOAT_EQ(line.left, -width / 2) << i;
                break;
            case 1:
                EXPECT_NEAR(line.left + line.width / 2, 0, 1e-3) << i;
                break;
            default:
                EXPECT_NEAR(line.left + line.width, width / 2, 1e-3) << i;
            }
        }
        switch (i / 3) {
        case 0:
            EXPECT_FLOAT_EQ(blockTop, height / 2) << i;
            break;
        case 1:
            EXPECT_NEAR((blockTop + blockBottom) / 2, 0, 1e-3) << i;
            break;
        default:
            EXPECT_NEAR(blockBottom, -height / 2, 1e-3) << i;
        }
    }
}

TEST_F(TextLayoutTest, GivesEverySourceCodePointAQuadWithItsRunColour) {
    TextSettings settings = box(400, 100);
    settings.color = Color::white();
    std::string text = "<color=#FFD700>1st</color> A";
    TextLayout layout = TextLayout::build(font, text, settings);
    // Tags get quads too, so a quad's index is the code point's index in the source: 0 to 14 is
    // the opening tag, 15 to 17 is "1st", 18 to 25 the closing tag, 26 the space and 27 the "A".
    ASSERT_EQ(layout.quads().size(), Utf8::length(text));

    const auto& quads = layout.quads();
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_TRUE(quads[i].isTag);
        EXPECT_FALSE(quads[i].visible);
    }
    Color gold = *Color::fromHex("#FFD700");
    for (std::size_t i = 15; i < 18; ++i) {
        EXPECT_TRUE(quads[i].visible);
        EXPECT_EQ(quads[i].color, gold);
        EXPECT_LT(quads[i].bottomLeft.x, quads[i].topRight.x);
        EXPECT_LT(quads[i].bottomLeft.y, quads[i].topRight.y);
    }
    EXPECT_LT(quads[15].topRight.x, quads[17].topRight.x);
    // A space is invisible but keeps a position and a colour. Coming after the closing tag, it is
    // back to the colour of the settings.
    const CharacterQuad& space = quads[26];
    EXPECT_FALSE(space.visible);
    EXPECT_EQ(space.color, Color::white());
    EXPECT_EQ(quads.back().color, Color::white());
    EXPECT_GT(quads.back().bottomLeft.x, space.bottomLeft.x);
}

TEST_F(TextLayoutTest, HiddenCharacterTagsLeaveTheOtherCharactersInPlace) {
    TextSettings settings = box(400, 100);
    TextLayout plain = TextLayout::build(font, "word", settings);
    TextLayout hidden = TextLayout::build(font, "wor<color=#00000000>d</color>", settings);
    EXPECT_FLOAT_EQ(plain.quads()[2].bottomLeft.x, hidden.quads()[2].bottomLeft.x);
    // The opening tag is 17 characters long and starts at 3, so the "d" is quad 20. It must stand
    // where it stands in the plain word: a fully transparent colour hides a letter without taking
    // away its room.
    EXPECT_NEAR(plain.quads()[3].bottomLeft.x, hidden.quads()[20].bottomLeft.x, 1e-3);
    EXPECT_EQ(hidden.quads()[20].color.a, 0.0f);
}

TEST_F(TextLayoutTest, LaysOutBrokenUtf8WithReplacementGlyphs) {
    std::string text = "A\xFF\xE2\x82<b>\xC0";
    TextLayout layout = TextLayout::build(font, text, box(400, 100));
    // The string counts seven code points: "A", one replacement for the byte FF, one for the
    // cut-off pair E2 82, the three characters of the tag, and one for C0. Layout and Utf8::length
    // must agree on this count, or quad indices would no longer match the source.
    ASSERT_EQ(layout.quads().size(), Utf8::length(text));
    EXPECT_EQ(layout.quads()[1].codepoint, Utf8::REPLACEMENT);
    EXPECT_TRUE(layout.quads()[1].visible);
    EXPECT_EQ(layout.lines().size(), 1u);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    TextSettings settings = box(300, 60);
    settings.bestFit = true;
    settings.bestFitMinSize = 8;
    settings.bestFitMaxSize = 60;

    TextLayout shortText = TextLayout::build(font, "Hi", settings);
    EXPECT_LE(shortText.size().y, 60);
    TextLayout longText =
        TextLayout::build(font, "A much longer sentence that has to wrap over lines", settings);
    EXPECT_LT(longText.fontSize(), shortText.fontSize());
    EXPECT_LE(longText.size().y, 60);

    // Proves that the chosen size is the largest and not merely one that fits: one size up, with
    // fitting switched off, the same sentence is already taller than the box.
    settings.fontSize = longText.fontSize() + 1;
    settings.bestFit = false;
    EXPECT_GT(
        TextLayout::build(font, "A much longer sentence that has to wrap over lines", settings).size().y, 60);
}

TEST_F(TextLayoutTest, SizeTagsMakeLargerGlyphsAndTallerLines) {
    TextSettings settings = box(400, 100);
    TextLayout layout = TextLayout::build(font, "a<size=40>a</size>", settings);
    float smallWidth = layout.quads()[0].topRight.x - layout.quads()[0].bottomLeft.x;
    // The size tag fills indices 1 to 9, so the large letter is quad 10.
    float largeWidth = layout.quads()[10].topRight.x - layout.quads()[10].bottomLeft.x;
    EXPECT_NEAR(largeWidth, 2 * smallWidth, 1.0f);
    // The tallest size on a line sets its height, even though the first letter is only half as
    // large.
    EXPECT_FLOAT_EQ(layout.lines()[0].height, font.metrics(40).lineHeight());
}

TEST(Font, StopsWithAMessageNamingAMissingFile) {
    try {
        Font::load("/nonexistent/fonts/Missing.ttf");
        FAIL() << "a missing font loaded";
    } catch (const FontLoadError& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/fonts/Missing.ttf"), std::string::npos);
    }
    // A file that exists but is no font has to fail in the same way as a missing one.
    EXPECT_THROW(Font::load(LANES_SOURCE_DIR "/CMakeLists.txt"), FontLoadError);
}

TEST(Font, MeasuresProportionallyToTheSize) {
    const Font& font = *Font::defaultFont();
    EXPECT_GT(font.metrics(20).ascent, 0);
    // The descent is negative because it is measured upwards from the baseline.
    EXPECT_LT(font.metrics(20).descent, 0);
    EXPECT_FLOAT_EQ(font.advance(U'M', 40), 2 * font.advance(U'M', 20));
    EXPECT_GT(font.advance(U'W', 20), font.advance(U'i', 20));
    EXPECT_TRUE(font.glyphBox(U' ', 20).empty());
    // Kerning is a correction added to the advance; a negative value moves the V closer to the A.
    EXPECT_LT(font.kerning(U'A', U'V', 20), 0);
    EXPECT_TRUE(font.hasGlyph(U'ä'));
    EXPECT_FALSE(font.hasGlyph(0x10FFFD));
}

TEST(GlyphAtlas, PacksEachGlyphOnceWithCoverageInsideItsBox) {
    const Font& font = *Font::defaultFont();
    GlyphAtlas atlas = GlyphAtlas::build(font, 32, U"ABCA", 16);
    ASSERT_NE(atlas.glyph(U'A'), nullptr);
    // A character that was not asked for yields null, so a caller has to check before using the
    // glyph.
    EXPECT_EQ(atlas.glyph(U'Z'), nullptr);
    EXPECT_GE(atlas.width(), 32);

    const AtlasGlyph& a = *atlas.glyph(U'A');
    EXPECT_FLOAT_EQ(a.advance, font.advance(U'A', 32));
    EXPECT_GT(a.top, a.bottom);
    int covered = 0;
    for (int y = a.y0; y < a.y1; ++y) {
        for (int x = a.x0; x < a.x1; ++x) {
            // Pixels are stored row by row, one value each, and y1 and x1 lie just outside the
            // box. Counting values above 128, about half coverage, shows that a letter was really
            // drawn into its box and not just given room.
            covered += atlas.pixels()[static_cast<std::size_t>(y * atlas.width() + x)] > 128;
        }
    }
    EXPECT_GT(covered, 20);
}
