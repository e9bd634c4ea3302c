#pragma once

#include "engine/math/Color.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a stretch of rich text is drawn; unset values fall back to the text element's own.
struct TextStyle {
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    std::optional<float> size;
    bool operator==(const TextStyle&) const = default;
};

// A stretch of visible text (UTF-8) sharing one style.
struct TextRun {
    std::string text;
    TextStyle style;
};

// One visible code point with its style and its index among the source's code points (tags
// included), so that a position in the source can be found in the laid-out text.
struct StyledCharacter {
    char32_t codepoint = 0;
    std::size_t sourceIndex = 0;
    TextStyle style;
};

// Text with the tags <color=…>, <b>, <i> and <size=…> and their closing tags, split into styled
// runs. A colour is "#RRGGBB", "#RRGGBBAA" or a name such as red (quotes allowed); a size is a
// number of pixels. Anything that is no well-formed tag, and a closing tag that does not close the
// innermost open tag, stays as literal text; tags left open run to the end.
class RichText {
public:
    static RichText parse(std::string_view source);
    // The source as one unstyled run, with no tag handling.
    static RichText plain(std::string_view source);

    const std::vector<TextRun>& runs() const { return textRuns; }
    const std::vector<StyledCharacter>& characters() const { return styled; }
    // Number of code points in the source, tags included.
    std::size_t sourceLength() const { return sourceCodepoints; }
    // The visible text without tags.
    std::string plainText() const;

private:
    void append(char32_t codepoint, std::size_t sourceIndex, const TextStyle& style);

    std::vector<TextRun> textRuns;
    std::vector<StyledCharacter> styled;
    std::size_t sourceCodepoints = 0;
};

} // namespace engine
