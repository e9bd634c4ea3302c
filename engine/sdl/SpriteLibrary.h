#pragma once

#include <string_view>

namespace engine {

// The outline a sprite is drawn with. The game names its sprites ("button_rounded", "circle",
// "league_gold" …) instead of shipping pictures, so the window draws each name as a shape.
enum class SpriteShape { Rectangle, RoundedRectangle, Ellipse, Diamond, PlayMark, Ring };

struct SpriteLook {
    SpriteShape shape = SpriteShape::Rectangle;
    // Corner radius of a rounded rectangle as a fraction of its shorter side.
    float cornerFraction = 0;
};

// Decides how each named sprite looks: the name's words pick the outline.
class SpriteLibrary {
public:
    // Largest corner radius, in the canvas's own units, so that wide panels keep soft corners
    // instead of turning into pills.
    static constexpr float MAXIMUM_CORNER_RADIUS = 48;

    // The look of `spriteName`; a plain rectangle for an empty or unknown name.
    static SpriteLook lookOf(std::string_view spriteName);
    // The corner radius to draw for a rectangle of `width` by `height` units with that look.
    static float cornerRadius(const SpriteLook& look, float width, float height);
};

} // namespace engine
