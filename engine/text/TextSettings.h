#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/text/TextAnchor.h"

namespace engine {

// What a layout needs besides the font and the string. The rectangle is given by its lower-left
// corner and size in the caller's units, y up.
struct TextSettings {
    float fontSize = 14;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    Vec2 rectMin{0, 0};
    Vec2 rectSize{0, 0};
    bool richText = true;
    // Breaks lines that would leave the rectangle (at spaces, inside a word only when it alone is
    // too long); otherwise only "\n" breaks a line.
    bool wrap = true;
    // Multiplies the distance between baselines.
    float lineSpacing = 1;
    // Picks the largest whole font size in [bestFitMinSize, bestFitMaxSize] at which the text
    // fits the rectangle (the smallest when none does); `fontSize` is then ignored.
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;

    bool operator==(const TextSettings&) const = default;
};

} // namespace engine
