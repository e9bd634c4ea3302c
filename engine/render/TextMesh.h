#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/DrawList.h"

#include <string>

namespace engine {

// Text standing in the 3D scene (a racer's name, a multiplier label), drawn in its object's x-y
// plane and read from the object's back (-z) side, like a sign facing the camera.
class TextMesh : public Component {
public:
    TextMesh() { DrawList<TextMesh>::add(this); }
    ~TextMesh() override { DrawList<TextMesh>::remove(this); }
    TextMesh(const TextMesh&) = delete;
    TextMesh& operator=(const TextMesh&) = delete;

    // Which point of the text block sits on the object's origin.
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    // How the lines of a block line up with each other.
    enum class Alignment { Left, Center, Right };

    // Glyph pixels per world unit at a character size of 1.
    static constexpr float PIXELS_PER_UNIT = 10;

    bool isPassive() const override { return true; }

    std::string text;
    // Glyph size in pixels; with `characterSize` it sets the size in the world (see emHeight).
    int fontSize = 32;
    float characterSize = 0.1f;
    float lineSpacing = 1;
    Anchor anchor = Anchor::MiddleCenter;
    Alignment alignment = Alignment::Center;
    Color color = Color::white();
    // A rim drawn round every glyph so the text reads on any background; alpha 0 draws none.
    Color outlineColor = Color::clear();
    // How far the rim reaches beyond the glyphs, in glyph pixels (the units of `fontSize`).
    float outlineWidth = 0;
    bool richText = true;
    // Font file name; empty for the game's default font.
    std::string font;

    // Height of one em in the object's own units.
    float emHeight() const { return static_cast<float>(fontSize) * characterSize / PIXELS_PER_UNIT; }
};

} // namespace engine
