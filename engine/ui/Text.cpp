#include "engine/ui/Text.h"

#include "engine/text/Font.h"
#include "engine/ui/RectTransform.h"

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

const TextLayout& Text::layout() const {
    const Font& currentFont = resolvedFont();
    TextSettings current = settings();
    if (!cache || cache->text != text || cache->font != &currentFont || !(cache->settings == current)) {
        cache = Cache{text, &currentFont, current, TextLayout::build(currentFont, text, current)};
    }
    return cache->layout;
}

float Text::preferredWidth() const {
    TextSettings s = settings();
    s.wrap = false;
    s.bestFit = false;
    return TextLayout::build(resolvedFont(), text, s).size().x;
}

float Text::preferredHeight() const {
    TextSettings s = settings();
    s.bestFit = false;
    return TextLayout::build(resolvedFont(), text, s).size().y;
}

} // namespace engine
