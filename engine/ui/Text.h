#pragma once

#include "engine/text/TextAnchor.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextSettings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Font;

// Whether text breaks lines at the rectangle's width.
enum class HorizontalWrapMode { Wrap, Overflow };

// A text element: the string laid out in the object's rectangle with the font, size, alignment
// and rich-text tags. Layout happens on demand and is kept until something it depends on changes,
// so reading `characterQuads` every frame costs nothing.
class Text : public Graphic {
public:
    Text();

    std::string text;
    // nullptr: the default font.
    std::shared_ptr<const Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // A rim drawn round every glyph so the text reads on any background; alpha 0 draws none.
    Color outlineColor = Color::clear();
    // How far the rim reaches beyond the glyphs, in the rectangle's units.
    float outlineWidth = 0;
    // Moves the laid-out text left by this many units (an input field keeps its caret in view so).
    float horizontalScroll = 0;
    // Leaves out the characters that stand, after the scroll, beyond the rectangle's left or right side.
    bool clipHorizontally = false;
    // Draws a caret, a thin bar in the text's colour, before this code point of `text` (the end when
    // it equals the length); input fields set it while they have the keyboard and the blink shows it.
    std::optional<int> caret;

    // The text laid out in the current rectangle, in this object's space.
    const TextLayout& layout() const;
    // One quad per code point of `text`, tags included (see CharacterQuad).
    const std::vector<CharacterQuad>& characterQuads() const { return layout().quads(); }
    // Where a caret before code point `index` of `text` stands (clamped to the text), in this
    // object's space before the scroll: as wide as the caret is drawn and as tall as its line.
    Rect caretRect(int index) const;
    // The size the text needs on one line per "\n", without wrapping.
    float preferredWidth() const;
    float preferredHeight() const;

private:
    TextSettings settings() const;
    const Font& resolvedFont() const;

    struct Cache {
        std::string text;
        const Font* font = nullptr;
        TextSettings settings;
        TextLayout layout;
    };
    mutable std::optional<Cache> cache;
};

} // namespace engine
