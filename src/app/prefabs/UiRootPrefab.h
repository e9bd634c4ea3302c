#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/text/TextAnchor.h"

#include <string>

namespace engine {
class Button;
class Canvas;
class Image;
class InputField;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace lanes {

// Building blocks of the game's screens, laid out in the 1080 × 1920 reference resolution of the
// canvas scaler: a root canvas per screen layer and the panels, texts, images, buttons and fields
// placed on it. Positions are anchors (fractions of the parent) plus a size in reference units.
class UiRootPrefab {
public:
    static constexpr float REFERENCE_WIDTH = 1080;
    static constexpr float REFERENCE_HEIGHT = 1920;
    // The game's palette for its screens.
    static constexpr engine::Color INK{0.13f, 0.15f, 0.22f, 1};
    static constexpr engine::Color PAPER{1, 1, 1, 1};
    static constexpr engine::Color ACCENT{0.95f, 0.72f, 0.02f, 1};
    static constexpr engine::Color BUTTON{0.16f, 0.62f, 0.35f, 1};
    static constexpr engine::Color SHADE{0, 0, 0, 0.55f};
    // Diamonds and what pays them, and what a rewarded video buys.
    static constexpr engine::Color DIAMOND_BLUE{0.35f, 0.8f, 1, 1};
    static constexpr engine::Color VIDEO_PURPLE{0.55f, 0.3f, 0.85f, 1};
    // Second-rank texts and links on a dark panel.
    static constexpr engine::Color SOFT_TEXT{0.75f, 0.78f, 0.85f, 1};
    // The dark rim round light texts that stand on the pale sky and track rather than on a panel.
    static constexpr engine::Color TEXT_OUTLINE{0.118f, 0.141f, 0.251f, 0.85f};
    static constexpr float TEXT_OUTLINE_WIDTH = 4;

    // A root overlay canvas covering the screen, scaled from the reference resolution by width.
    static engine::Canvas& overlayCanvas(const std::string& name, int sortingOrder);
    // An empty rectangle stretched between two anchors of `parent` (the whole parent by default).
    static engine::RectTransform& stretched(const std::string& name, engine::Transform& parent,
                                            engine::Vec2 anchorMin = {0, 0}, engine::Vec2 anchorMax = {1, 1});
    // An empty rectangle of `size` whose centre is pinned at `anchor` of `parent`.
    static engine::RectTransform& pinned(const std::string& name, engine::Transform& parent,
                                         engine::Vec2 anchor, engine::Vec2 size);
    static engine::Image& image(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                engine::Vec2 size, engine::Color color, std::string sprite = "");
    // A text that takes no touches, so it never hides a button under it.
    static engine::Text& text(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                              engine::Vec2 size, std::string content, int fontSize, engine::Color color,
                              engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // Borders of the sliced panels and buttons, in reference units, and the share of their pictures
    // that the corners take (the window draws "sliced_panel" and "sliced_button" so).
    static constexpr float SLICED_BORDER = 36;
    static constexpr float SLICED_SPRITE_BORDER = 24.0f / 64.0f;
    // Draws a rounded panel or button image ("panel_rounded", "button_rounded") as a sliced image of
    // the window's rounded picture: corners of one size at any size, a button with its lip. Other
    // sprites are left as they are. Returns the image.
    static engine::Image& sliced(engine::Image& image);
    // Gives `text` the dark rim that keeps it readable on the light scene; returns it.
    static engine::Text& outlined(engine::Text& text);
    // A button with a background image and a centred label (the label object is named "Label").
    static engine::Button& button(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                  engine::Vec2 size, const std::string& label, engine::Color color,
                                  int fontSize = 64);
    // A one-line field on a white background, with a grey placeholder.
    static engine::InputField& inputField(const std::string& name, engine::Transform& parent,
                                          engine::Vec2 anchor, engine::Vec2 size,
                                          const std::string& placeholder, int characterLimit,
                                          int fontSize = 60);
};

} // namespace lanes
