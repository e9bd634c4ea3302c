/*
 * Builds UI objects in code, each call creating a fresh object and returning a reference for the
 * caller to adjust further. Apart from the canvas, which is a root, the pieces hang under a parent
 * the caller passes. Images and texts start from a pinned rectangle, and buttons and input fields
 * are in turn composed from those images and texts. No state is kept between calls.
 */
#include "src/app/prefabs/UiRootPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace lanes {

// With the expanding match mode the smaller of the two ratios wins: a 1920 × 1080 window is scaled
// by 1080 / 1920 = 0.5625, so the canvas is about 3413 × 1920 units.
engine::Canvas& UiRootPrefab::overlayCanvas(const std::string& name, int sortingOrder) {
    engine::RectTransform& root = engine::RectTransform::create(name, nullptr);
    auto& canvas = root.gameObject().addComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = sortingOrder;
    auto& scaler = root.gameObject().addComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {REFERENCE_WIDTH, REFERENCE_HEIGHT};
    scaler.matchWidthOrHeight = 0;
    // Any window shape shows the whole portrait layout: a wide window gets it at the height's
    // scale, its anchored parts spread over the extra width.
    scaler.screenMatchMode = engine::ScreenMatchMode::Expand;
    return canvas;
}

engine::RectTransform& UiRootPrefab::stretched(const std::string& name, engine::Transform& parent,
                                               engine::Vec2 anchorMin, engine::Vec2 anchorMax) {
    engine::RectTransform& rect = engine::RectTransform::create(name, &parent);
    rect.setAnchors(anchorMin, anchorMax);
    // Size delta is added to the span between the anchors, so zero makes the rectangle fill it
    // exactly and follow the parent's size.
    rect.setSizeDelta({0, 0});
    rect.setAnchoredPosition({0, 0});
    return rect;
}

engine::RectTransform& UiRootPrefab::pinned(const std::string& name, engine::Transform& parent,
                                            engine::Vec2 anchor, engine::Vec2 size) {
    engine::RectTransform& rect = engine::RectTransform::create(name, &parent);
    // Equal anchors span nothing, so the size delta below is the whole size and stays fixed when
    // the parent is resized.
    rect.setAnchors(anchor, anchor);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition({0, 0});
    return rect;
}

engine::Image& UiRootPrefab::image(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                   engine::Vec2 size, engine::Color color, std::string sprite) {
    auto& image = pinned(name, parent, anchor, size).gameObject().addComponent<engine::Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    return sliced(image);
}

// Swaps the sprite name as well as the drawing mode, so a second call on the same image matches
// neither name and changes nothing.
engine::Image& UiRootPrefab::sliced(engine::Image& image) {
    const bool panel = image.sprite == "panel_rounded";
    if (!panel && image.sprite != "button_rounded") {
        return image;
    }
    image.sprite = panel ? "sliced_panel" : "sliced_button";
    image.type = engine::ImageType::Sliced;
    image.border = engine::Vec4(SLICED_BORDER);
    // This border is a fraction of the picture (24 / 64 = 0.375), unlike the one above, which is
    // in canvas units.
    image.spriteBorder = engine::Vec4(SLICED_SPRITE_BORDER);
    return image;
}

engine::Text& UiRootPrefab::text(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                 engine::Vec2 size, std::string content, int fontSize, engine::Color color,
                                 engine::TextAnchor alignment) {
    auto& text = pinned(name, parent, anchor, size).gameObject().addComponent<engine::Text>();
    text.text = std::move(content);
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = alignment;
    text.raycastTarget = false;
    return text;
}

engine::Text& UiRootPrefab::outlined(engine::Text& text) {
    text.outlineColor = TEXT_OUTLINE;
    text.outlineWidth = TEXT_OUTLINE_WIDTH;
    return text;
}

engine::Button& UiRootPrefab::button(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                     engine::Vec2 size, const std::string& label, engine::Color color,
                                     int fontSize) {
    engine::Image& background = image(name, parent, anchor, size, color, "button_rounded");
    auto& button = background.gameObject().addComponent<engine::Button>();
    // The caption takes no touches, so they land on this background.
    button.targetGraphic = &background;
    auto& caption = text("Label", background.transform(), {0.5f, 0.5f}, size, label, fontSize, PAPER);
    // Replaces the pinned layout given just above, so the label keeps to the button if its size
    // changes later.
    static_cast<engine::RectTransform&>(caption.transform()).stretchToParent();
    return button;
}

engine::InputField& UiRootPrefab::inputField(const std::string& name, engine::Transform& parent,
                                             engine::Vec2 anchor, engine::Vec2 size,
                                             const std::string& placeholder, int characterLimit,
                                             int fontSize) {
    engine::Image& background = image(name, parent, anchor, size, PAPER, "field_rounded");
    auto& field = background.gameObject().addComponent<engine::InputField>();
    field.targetGraphic = &background;
    field.characterLimit = characterLimit;

    // The texts are centred, so 40 units less leaves 20 free at each end: a 600 wide field has 560
    // for text. The width must exceed 40, and it does not follow a later resize of the field.
    const engine::Vec2 inner{size.x - 40, size.y};
    auto& hint = text("Placeholder", background.transform(), {0.5f, 0.5f}, inner, placeholder, fontSize,
                      engine::Color(0.42f, 0.43f, 0.48f, 1));
    auto& typed = text("Text", background.transform(), {0.5f, 0.5f}, inner, "", fontSize, INK);
    // Markup typed by the player shows as plain characters.
    typed.supportRichText = false;
    field.placeholder = &hint;
    field.textComponent = &typed;
    return field;
}

} // namespace lanes
