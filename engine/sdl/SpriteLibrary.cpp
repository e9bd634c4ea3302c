#include "engine/sdl/SpriteLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool mentions(std::string_view name, std::string_view word) {
    return name.find(word) != std::string_view::npos;
}

} // namespace

SpriteLook SpriteLibrary::lookOf(std::string_view spriteName) {
    if (mentions(spriteName, "video") || mentions(spriteName, "play")) {
        // The triangle of a play button: a video to watch.
        return {SpriteShape::PlayMark, 0};
    }
    if (mentions(spriteName, "diamond") || mentions(spriteName, "gem")) {
        return {SpriteShape::Diamond, 0};
    }
    if (mentions(spriteName, "ring")) {
        // An outlined circle: a switch that is off, a slot that is empty.
        return {SpriteShape::Ring, 0};
    }
    if (mentions(spriteName, "circle") || mentions(spriteName, "disc") || mentions(spriteName, "dot") ||
        mentions(spriteName, "round_icon")) {
        return {SpriteShape::Ellipse, 0};
    }
    if (mentions(spriteName, "rounded") || mentions(spriteName, "button") || mentions(spriteName, "panel") ||
        mentions(spriteName, "field")) {
        return {SpriteShape::RoundedRectangle, 0.25f};
    }
    if (mentions(spriteName, "league") || mentions(spriteName, "icon") || mentions(spriteName, "badge")) {
        // Badges and icons read best as soft squares.
        return {SpriteShape::RoundedRectangle, 0.3f};
    }
    return {SpriteShape::Rectangle, 0};
}

float SpriteLibrary::cornerRadius(const SpriteLook& look, float width, float height) {
    if (look.shape != SpriteShape::RoundedRectangle) {
        return 0;
    }
    const float shorter = std::min(std::fabs(width), std::fabs(height));
    return std::min(shorter * look.cornerFraction, MAXIMUM_CORNER_RADIUS);
}

} // namespace engine
