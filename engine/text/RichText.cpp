/*
 * Splits marked-up text into visible characters with resolved styles. The source is decoded to
 * code points and scanned once; a recognised opening tag pushes the style around it on a stack and
 * a matching closing tag brings it back, while everything else is appended as text. Each character
 * goes into both the per-character list and the runs, which therefore hold the same text, and
 * keeps its index in the decoded source.
 */
#include "engine/text/RichText.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace engine {
namespace {

enum class TagKind { Color, Bold, Italic, Size };

struct Tag {
    TagKind kind;
    bool closing = false;
    std::string value;
};

// The comparison is exact, and readTag lowercases only the tag's name, so "red" is found and "Red"
// is not.
std::optional<Color> namedColor(std::string_view name) {
    static const std::array<std::pair<std::string_view, std::string_view>, 23> names{{
        {"aqua", "#00FFFF"},    {"black", "#000000"},    {"blue", "#0000FF"},      {"brown", "#A52A2A"},
        {"cyan", "#00FFFF"},    {"darkblue", "#0000A0"}, {"fuchsia", "#FF00FF"},   {"green", "#008000"},
        {"grey", "#808080"},    {"gray", "#808080"},     {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},
        {"magenta", "#FF00FF"}, {"maroon", "#800000"},   {"navy", "#000080"},      {"olive", "#808000"},
        {"orange", "#FFA500"},  {"purple", "#800080"},   {"red", "#FF0000"},       {"silver", "#C0C0C0"},
        {"teal", "#008080"},    {"white", "#FFFFFF"},    {"yellow", "#FFFF00"},
    }};
    for (const auto& [colorName, hex] : names) {
        if (colorName == name) {
            return Color::fromHex(hex);
        }
    }
    return std::nullopt;
}

std::optional<Color> parseColor(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        return Color::fromHex(value);
    }
    return namedColor(value);
}

std::optional<float> parseSize(std::string_view value) {
    float size = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The whole value has to be a number above zero: "12" passes, while "12px", "+12", "0" and an
    // empty value are refused.
    if (error != std::errc() || end != value.data() + value.size() || size <= 0) {
        return std::nullopt;
    }
    return size;
}

std::string_view unquoted(std::string_view value) {
    // Both ends must carry the same quote mark. The length check keeps a single quote mark from
    // counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Reads the tag between '<' and '>' (both excluded); nothing when it is no tag we know.
std::optional<Tag> readTag(std::u32string_view inside) {
    Tag tag;
    if (!inside.empty() && inside.front() == U'/') {
        tag.closing = true;
        inside.remove_prefix(1);
    }
    // `value` will be a view into this string, so `text` must stay unmodified until the value is
    // copied into the tag; the lowercasing works on `name`, a copy.
    std::string text = Utf8::encode(inside);
    std::string_view value;
    std::string name = text;
    if (auto equals = text.find('='); equals != std::string::npos) {
        value = unquoted(std::string_view(text).substr(equals + 1));
        name = text.substr(0, equals);
    }
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    if (name == "color") {
        tag.kind = TagKind::Color;
    } else if (name == "b") {
        tag.kind = TagKind::Bold;
    } else if (name == "i") {
        tag.kind = TagKind::Italic;
    } else if (name == "size") {
        tag.kind = TagKind::Size;
    } else {
        return std::nullopt;
    }
    bool needsValue = tag.kind == TagKind::Color || tag.kind == TagKind::Size;
    // A closing tag may carry neither a value nor an equals sign. An opening tag is refused when
    // its need for a value and the presence of one disagree: <color> and <b=1> both fail here.
    if (tag.closing ? !value.empty() || text.find('=') != std::string::npos : needsValue == value.empty()) {
        return std::nullopt;
    }
    tag.value = std::string(value);
    return tag;
}

// The style inside an opening tag, or nothing when its value is unusable.
std::optional<TextStyle> styleInside(const Tag& tag, TextStyle style) {
    // `style` is a copy of the surrounding style and one field of it changes, so nested tags add
    // up: <i> inside <b> gives bold italic. An unusable value yields nothing, and parse then
    // leaves the tag as text.
    switch (tag.kind) {
    case TagKind::Color:
        style.color = parseColor(tag.value);
        return style.color ? std::optional(style) : std::nullopt;
    case TagKind::Size:
        style.size = parseSize(tag.value);
        return style.size ? std::optional(style) : std::nullopt;
    case TagKind::Bold:
        style.bold = true;
        return style;
    case TagKind::Italic:
        style.italic = true;
        return style;
    }
    return std::nullopt;
}

// An opened tag and the style that was in force before it, which its closing tag restores.
struct OpenTag {
    TagKind kind;
    TextStyle outside;
};

} // namespace

void RichText::append(char32_t codepoint, std::size_t sourceIndex, const TextStyle& style) {
    styled.push_back(StyledCharacter{codepoint, sourceIndex, style});
    // A run grows while the style stays equal, not while the tags stay the same: "a<b></b>c" gives
    // the single run "ac".
    if (textRuns.empty() || !(textRuns.back().style == style)) {
        textRuns.push_back(TextRun{{}, style});
    }
    textRuns.back().text += Utf8::encode(codepoint);
}

// In "<b>hi</b>" the source length is 9, and the two characters kept, h and i, are bold with
// source indices 3 and 4.
RichText RichText::parse(std::string_view source) {
    RichText result;
    std::u32string codepoints = Utf8::decode(source);
    result.sourceCodepoints = codepoints.size();
    std::vector<OpenTag> open;
    TextStyle style;
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        if (codepoints[i] == U'<') {
            std::size_t close = codepoints.find(U'>', i + 1);
            if (close != std::u32string::npos) {
                std::optional<Tag> tag =
                    readTag(std::u32string_view(codepoints).substr(i + 1, close - i - 1));
                // Only the innermost open tag can be closed: in "<b><i>x</b>" the closing tag
                // meets an open italic and is shown as text.
                if (tag && tag->closing && !open.empty() && open.back().kind == tag->kind) {
                    style = open.back().outside;
                    open.pop_back();
                    // The loop's own increment then steps past the '>'.
                    i = close;
                    continue;
                }
                if (tag && !tag->closing) {
                    if (std::optional<TextStyle> inside = styleInside(*tag, style)) {
                        open.push_back(OpenTag{tag->kind, style});
                        style = *inside;
                        i = close;
                        continue;
                    }
                }
            }
        }
        // A '<' that starts no usable tag is kept alone and the scan resumes right after it, so in
        // "<<b>" the first '<' is text and the second still opens bold.
        result.append(codepoints[i], i, style);
    }
    return result;
}

RichText RichText::plain(std::string_view source) {
    RichText result;
    std::u32string codepoints = Utf8::decode(source);
    result.sourceCodepoints = codepoints.size();
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        result.append(codepoints[i], i, TextStyle{});
    }
    return result;
}

std::string RichText::plainText() const {
    std::string text;
    for (const TextRun& run : textRuns) {
        text += run.text;
    }
    return text;
}

} // namespace engine
