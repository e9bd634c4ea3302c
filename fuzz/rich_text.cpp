// Rich-text tags and the layout of any text with the game's font, in a rectangle of fuzzed size.
#include "engine/text/Font.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextSettings.h"
#include "fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const int shape = input.nextSmall();
    const std::string_view text = input.remaining();

    const engine::RichText parsed = engine::RichText::parse(text);
    // Tags can only take characters away, so the parsed text may never be longer than its source.
    if (parsed.characters().size() > parsed.sourceLength()) {
        std::abort();
    }
    engine::RichText::plain(text);

    engine::TextSettings settings;
    // One byte drives every setting. For 69 (0x45): size 1 + 5 = 6, width 5 * 40 = 200, height 8 *
    // 10 = 80, alignment 6, rich text off, wrapping on, best fit off. The added 1 keeps the size
    // from being 0.
    settings.fontSize = static_cast<float>(1 + (shape & 0x3f));
    settings.rectSize = {static_cast<float>((shape & 0x7) * 40), static_cast<float>((shape >> 3) * 10)};
    settings.alignment = static_cast<engine::TextAnchor>(shape % 9);
    settings.richText = (shape & 0x40) == 0;
    settings.wrap = (shape & 0x80) == 0;
    settings.bestFit = (shape % 5) == 0;
    const engine::TextLayout layout = engine::TextLayout::build(*engine::Font::defaultFont(), text, settings);
    // Quads count the tags too, hence the comparison with the source length rather than with the
    // parsed characters.
    if (layout.quads().size() !=
        (settings.richText ? parsed.sourceLength() : engine::RichText::plain(text).sourceLength())) {
        std::abort();
    }
    return 0;
}
