/*
 * Gathers the component's properties into layout settings, builds the text layout from them and
 * answers questions about the result. Drawing size, caret position and preferred sizes all come
 * from TextLayout; layout keeps the last one built, while the preferred sizes build their own and
 * leave that cache alone.
 */
#include "engine/ui/Text.h"

#include "engine/text/Font.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

// The grey of a new text element, dark enough to read on the white of a new image.
Text::Text() {
    color = Color(50.0f / 255, 50.0f / 255, 50.0f / 255, 1);
}

const Font& Text::resolvedFont() const {
    return font ? *font : *Font::defaultFont();
}

TextSettings Text::settings() const {
    Rect area = rectTransform().rect();
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.color = color;
    s.alignment = alignment;
    s.rectMin = area.min();
    s.rectSize = area.size();
    s.richText = supportRichText;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.lineSpacing = lineSpacing;
    s.bestFit = resizeTextForBestFit;
    s.bestFitMinSize = resizeTextMinSize;
    s.bestFitMaxSize = resizeTextMaxSize;
    return s;
}

// Rebuilds when text, font or settings differ from the cached ones, so properties can be assigned
// directly with no dirty flag. The font is compared by address. The returned reference is good
// until a later call finds a difference and replaces the cache.
const TextLayout& Text::layout() const {
    const Font& currentFont = resolvedFont();
    TextSettings current = settings();
    if (!cache || cache->text != text || cache->font != &currentFont || !(cache->settings == current)) {
        cache = Cache{text, &currentFont, current, TextLayout::build(currentFont, text, current)};
    }
    return cache->layout;
}

Rect Text::caretRect(int index) const {
    const TextLayout& laidOut = layout();
    const Font& shownFont = resolvedFont();
    // The laid-out size can differ from `fontSize` under best fit; the property serves when the
    // layout reports none.
    const float size = laidOut.fontSize() > 0 ? laidOut.fontSize() : static_cast<float>(fontSize);
    const FontMetrics metrics = shownFont.metrics(size);
    // At size 40 the caret is 2.8 wide; below about 21 the minimum of 1.5 applies.
    const float width = std::max(1.5f, size * 0.07f);
    const std::vector<CharacterQuad>& quads = laidOut.quads();
    const Rect area = rectTransform().rect();
    if (quads.empty() || laidOut.lines().empty()) {
        // An empty text: where its first character would go.
        const int column = static_cast<int>(alignment) % 3;
        const int row = static_cast<int>(alignment) / 3;
        const float x = area.x + area.width * static_cast<float>(column) / 2;
        const float height = metrics.lineHeight();
        const float top = row == 0   ? area.y + area.height
                          : row == 1 ? area.y + (area.height + height) / 2
                                     : area.y + height;
        return {x - width / 2, top - height, width, height};
    }
    const std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(quads.size())));
    const CharacterQuad& quad = at < quads.size() ? quads[at] : quads.back();
    // An index at or past the end has no character of its own, so the caret goes behind the last
    // one, at its pen position plus its advance.
    const float x = at < quads.size() ? quad.penX : quad.penX + quad.advance;
    const TextLine& line = laidOut.lines()[static_cast<std::size_t>(
        std::clamp(quad.line, 0, static_cast<int>(laidOut.lines().size()) - 1))];
    // The font's descent is below the baseline, so negative.
    return {x - width / 2, line.baseline + metrics.descent, width, metrics.ascent - metrics.descent};
}

float Text::preferredWidth() const {
    TextSettings s = settings();
    s.wrap = false;
    s.bestFit = false;
    return TextLayout::build(resolvedFont(), text, s).size().x;
}

// Wrapping stays as set, unlike in preferredWidth, so the result depends on the rectangle's
// current width.
float Text::preferredHeight() const {
    TextSettings s = settings();
    s.bestFit = false;
    return TextLayout::build(resolvedFont(), text, s).size().y;
}

} // namespace engine
