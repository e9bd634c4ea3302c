/*
 * Places text in a rectangle, with y up, and produces one quad per source code point, tags
 * included, so that a source index finds its place on screen. Characters get a size and an
 * advance, are split into lines, and the lines are stacked down from a top edge set by the
 * alignment. Best fit repeats the measuring and splitting at several sizes before the final pass.
 * Splitting, width measuring and pen movement share one kerning rule, so their widths agree.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Font.h"
#include "engine/text/RichText.h"

#include <algorithm>

namespace engine {
namespace {

// These characters allow a wrap after them and are left out of a line's visible width at its end.
// 0x3000 is the ideographic space and 0xA0 the no-break space.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}
bool isLineBreak(char32_t c) {
    return c == U'\n';
}
// A carriage return only ever comes before a line feed; it takes no room.
bool isZeroWidth(char32_t c) {
    return c == U'\n' || c == U'\r';
}
bool isBlank(char32_t c) {
    return isSpace(c) || isZeroWidth(c);
}

// A visible character with its resolved size and advance.
struct Placed {
    // Points into the RichText's character list, so that object must outlive this one and stay
    // unmodified.
    const StyledCharacter* character;
    float size;
    float advance;
};

struct Range {
    std::size_t begin;
    std::size_t end; // exclusive
};

class Breaker {
public:
    Breaker(const Font& usedFont, std::vector<Placed>& glyphs) : font(usedFont), placed(glyphs) {}

    // Splits into lines at "\n" and, when `maxWidth` is given, where the next character would
    // leave it: after the last space of the line, or before the character for a lone long word.
    std::vector<Range> split(bool wrap, float maxWidth) {
        // With advances of 10, no kerning and a maximum width of 45, "ab cde" reaches x = 40 after
        // the c; the d would end at 50, so the line breaks after the space, giving the ranges 0 to
        // 3 and 3 to 6. "abcdef" has no space and breaks before the e.
        std::vector<Range> lines;
        std::size_t lineStart = 0;
        std::size_t afterLastSpace = 0;
        float x = 0;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            char32_t c = placed[i].character->codepoint;
            if (isLineBreak(c)) {
                // The line feed belongs to the line it ends, so that its source position gets a
                // quad there too.
                lines.push_back({lineStart, i + 1});
                lineStart = afterLastSpace = i + 1;
                x = 0;
                continue;
            }
            float step = advanceWithKerning(i, lineStart);
            // Spaces never start a new line; they may hang over the right edge. Requiring i >
            // lineStart leaves at least one character on every line, so even a width of 0 makes
            // progress.
            if (wrap && !isSpace(c) && i > lineStart && x + step > maxWidth) {
                std::size_t breakAt = afterLastSpace > lineStart ? afterLastSpace : i;
                lines.push_back({lineStart, breakAt});
                lineStart = afterLastSpace = breakAt;
                // The part of the word already passed moves to the new line and is measured again
                // from there. The step is recomputed because character i may now come first, where
                // no kerning applies.
                x = measure(lineStart, i);
                step = advanceWithKerning(i, lineStart);
            }
            x += step;
            if (isSpace(c)) {
                afterLastSpace = i + 1;
            }
        }
        // Added even when empty: empty text yields one empty line, and "a\n" yields a second line
        // after the break.
        lines.push_back({lineStart, placed.size()});
        return lines;
    }

    // The advance of character i, with the kerning against its left neighbour on the same line.
    float advanceWithKerning(std::size_t i, std::size_t lineStart) const {
        float step = placed[i].advance;
        if (i > lineStart) {
            // The pair is kerned at the right character's size, also when the left one has another
            // size.
            step += font.kerning(placed[i - 1].character->codepoint, placed[i].character->codepoint,
                                 placed[i].size);
        }
        return step;
    }

    float measure(std::size_t begin, std::size_t end) const {
        float width = 0;
        for (std::size_t i = begin; i < end; ++i) {
            width += advanceWithKerning(i, begin);
        }
        return width;
    }

    // Width without the spaces and line break at the end of the line.
    float visibleWidth(Range line) const {
        // A line of blanks alone ends up with width 0.
        std::size_t end = line.end;
        while (end > line.begin && isBlank(placed[end - 1].character->codepoint)) {
            --end;
        }
        return measure(line.begin, end);
    }

private:
    const Font& font;
    std::vector<Placed>& placed;
};

std::vector<Placed> placeCharacters(const Font& font, const RichText& rich, float baseSize, float tagScale) {
    std::vector<Placed> placed;
    placed.reserve(rich.characters().size());
    for (const StyledCharacter& character : rich.characters()) {
        // Sizes from tags follow the base size through tagScale, while untagged text takes the
        // base size itself.
        float size = character.style.size ? *character.style.size * tagScale : baseSize;
        float advance = isZeroWidth(character.codepoint) ? 0 : font.advance(character.codepoint, size);
        placed.push_back({&character, size, advance});
    }
    return placed;
}

struct LineMetrics {
    float ascent;
    float height;
};

LineMetrics lineMetrics(const Font& font, const std::vector<Placed>& placed, Range line, float baseSize,
                        float lineSpacing) {
    // Starting from the base size gives an empty line its normal height and keeps a line of small
    // tagged text from shrinking below it.
    FontMetrics base = font.metrics(baseSize);
    float ascent = base.ascent;
    float height = base.lineHeight();
    for (std::size_t i = line.begin; i < line.end; ++i) {
        FontMetrics m = font.metrics(placed[i].size);
        ascent = std::max(ascent, m.ascent);
        height = std::max(height, m.lineHeight());
    }
    // Line spacing stretches the height but not the ascent, so the extra room falls below the
    // baseline: a height of 20 at spacing 1.5 becomes 30.
    return {ascent, height * lineSpacing};
}

// Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, so row 1
// and column 2. Reordering the enum would break both functions.
int row(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3;
} // 0 upper, 1 middle, 2 lower
int column(TextAnchor anchor) {
    return static_cast<int>(anchor) % 3;
} // 0 left, 1 center, 2 right

// Lays the same text out at any base size. It holds references only, so the font, the rich text
// and the settings must outlive it.
class Builder {
public:
    Builder(const Font& usedFont, const RichText& text, const TextSettings& layoutSettings)
        : font(usedFont), rich(text), settings(layoutSettings) {}

    struct Result {
        std::vector<Placed> placed;
        // `ranges` and `metrics` run parallel, one entry per line.
        std::vector<Range> ranges;
        std::vector<LineMetrics> metrics;
        float width = 0;
        float height = 0;
    };

    Result breakAt(float size) const {
        // Keeps tagged sizes in proportion when best fit tries other sizes: with fontSize 20 and a
        // trial size of 10, <size=40> is laid out at 20. A fontSize of 0 or less would make the
        // ratio useless, so tags keep their own size then.
        float tagScale = settings.fontSize > 0 ? size / settings.fontSize : 1;
        Result result;
        result.placed = placeCharacters(font, rich, size, tagScale);
        Breaker breaker(font, result.placed);
        result.ranges = breaker.split(settings.wrap, settings.rectSize.x);
        for (Range range : result.ranges) {
            result.metrics.push_back(lineMetrics(font, result.placed, range, size, settings.lineSpacing));
            result.height += result.metrics.back().height;
            result.width = std::max(result.width, breaker.visibleWidth(range));
        }
        return result;
    }

    bool fits(const Result& result) const {
        // With wrapping on, the splitter already breaks lines to the width, so only the height
        // decides.
        bool fitsWidth = settings.wrap || result.width <= settings.rectSize.x;
        return fitsWidth && result.height <= settings.rectSize.y;
    }

    // Binary search over whole sizes, which takes it that a size above one that does not fit will
    // not fit either. Between 10 and 40 with 27 as the largest fit, it tries 25, 33, 29, 27 and
    // 28.
    float fittedSize() const {
        int low = std::max(1, settings.bestFitMinSize);
        int high = std::max(low, settings.bestFitMaxSize);
        // The minimum is the answer even when it does not fit itself.
        int best = low;
        while (low <= high) {
            int middle = (low + high) / 2;
            if (fits(breakAt(static_cast<float>(middle)))) {
                best = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        return static_cast<float>(best);
    }

private:
    const Font& font;
    const RichText& rich;
    const TextSettings& settings;
};

// Top edge of the text block. For a rectangle from y 100 to 150 and text 20 high this is 150 for
// upper, 135 for middle and 120 for lower. Text taller than the rectangle runs out at the bottom,
// on both sides or at the top respectively.
float blockTop(const TextSettings& settings, float height) {
    float bottom = settings.rectMin.y;
    float top = bottom + settings.rectSize.y;
    switch (row(settings.alignment)) {
    case 0:
        return top;
    case 1:
        return (top + bottom) / 2 + height / 2;
    default:
        return bottom + height;
    }
}

float lineLeft(const TextSettings& settings, float width) {
    switch (column(settings.alignment)) {
    case 0:
        return settings.rectMin.x;
    case 1:
        return settings.rectMin.x + (settings.rectSize.x - width) / 2;
    default:
        return settings.rectMin.x + settings.rectSize.x - width;
    }
}

} // namespace

TextLayout TextLayout::build(const Font& font, std::string_view text, const TextSettings& settings) {
    RichText rich = settings.richText ? RichText::parse(text) : RichText::plain(text);
    Builder builder(font, rich, settings);
    TextLayout layout;
    layout.usedSize = settings.bestFit ? builder.fittedSize() : settings.fontSize;
    Builder::Result broken = builder.breakAt(layout.usedSize);
    Breaker breaker(font, broken.placed);

    // Every source code point starts out as a tag; the loop over the lines clears the flag for
    // those that were kept as characters.
    layout.characterQuads.resize(rich.sourceLength());
    for (std::size_t i = 0; i < layout.characterQuads.size(); ++i) {
        layout.characterQuads[i].isTag = true;
    }

    float lineTop = blockTop(settings, broken.height);
    Vec2 pen{lineLeft(settings, 0), lineTop - font.metrics(layout.usedSize).ascent};
    for (std::size_t l = 0; l < broken.ranges.size(); ++l) {
        Range range = broken.ranges[l];
        TextLine line;
        line.width = breaker.visibleWidth(range);
        line.left = lineLeft(settings, line.width);
        line.baseline = lineTop - broken.metrics[l].ascent;
        line.height = broken.metrics[l].height;
        pen = {line.left, line.baseline};
        for (std::size_t i = range.begin; i < range.end; ++i) {
            const Placed& placed = broken.placed[i];
            // Adds the kerning alone, so that penX is where the glyph is drawn from; the plain
            // advance follows once the quad is filled in.
            pen.x += breaker.advanceWithKerning(i, range.begin) - placed.advance;
            CharacterQuad& quad = layout.characterQuads[placed.character->sourceIndex];
            quad.isTag = false;
            quad.codepoint = placed.character->codepoint;
            quad.color = placed.character->style.color.value_or(settings.color);
            quad.fontSize = placed.size;
            quad.line = static_cast<int>(l);
            quad.penX = pen.x;
            quad.advance = placed.advance;
            GlyphBox box = font.glyphBox(quad.codepoint, placed.size);
            quad.visible = !isBlank(quad.codepoint) && !box.empty();
            if (quad.visible) {
                quad.bottomLeft = pen + Vec2(box.xMin, box.yMin);
                quad.topRight = pen + Vec2(box.xMax, box.yMax);
            } else {
                // Blank characters get a flat box on the baseline, as wide as their advance, so
                // they still have a position and a width.
                quad.bottomLeft = pen;
                quad.topRight = pen + Vec2(placed.advance, 0);
            }
            pen.x += placed.advance;
        }
        layout.textLines.push_back(line);
        lineTop -= line.height;
    }

    // Tags take the pen position of the character that follows them (or the end of the text).
    Vec2 nextPen = pen;
    int nextLine = broken.ranges.empty() ? 0 : static_cast<int>(broken.ranges.size()) - 1;
    // Walks backwards so that the character after a tag is known when the tag is reached. In
    // "<b>hi</b>" quads 8 to 5 take the end of the text and quads 2 to 0 the place of the h.
    for (std::size_t i = layout.characterQuads.size(); i-- > 0;) {
        CharacterQuad& quad = layout.characterQuads[i];
        if (quad.isTag) {
            quad.bottomLeft = quad.topRight = nextPen;
            quad.penX = nextPen.x;
            quad.line = nextLine;
            quad.fontSize = layout.usedSize;
            quad.color = settings.color;
        } else {
            // A visible quad's bottom edge follows its glyph's outline, so the baseline is taken
            // from the line instead; a blank one's bottomLeft is already on the baseline.
            nextPen = quad.visible ? Vec2(quad.bottomLeft.x, layout.textLines[quad.line].baseline)
                                   : quad.bottomLeft;
            nextLine = quad.line;
        }
    }
    layout.extent = {broken.width, broken.height};
    return layout;
}

} // namespace engine
