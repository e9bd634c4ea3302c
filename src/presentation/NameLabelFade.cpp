/*
 * Sets a text's opacity from the camera's distance to the rectangle the text covers, not to its
 * origin, so a long name fades at its ends too. In each late update the camera's position and axes
 * go through distanceFrom(), which takes the rectangle from sizeOf(), and alphaAt() turns the
 * result into the group's alpha. awake() must have found the text and the group first.
 */
#include "src/presentation/NameLabelFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace lanes {

namespace {

// How far the part of [low, high] nearest to `value` lies from it.
float outside(float value, float low, float high) {
    // Inside the range both differences are zero or less, so the result is 0.
    return std::max({low - value, value - high, 0.0f});
}

} // namespace

float NameLabelFade::alphaAt(float distance) {
    const float t = std::clamp((distance - HIDDEN_WITHIN) / (SHOWN_BEYOND - HIDDEN_WITHIN), 0.0f, 1.0f);
    // Eases in and out, level at both ends: a distance of 2 gives t = 0.5 and alpha 0.5, while
    // 1.75 gives t = 0.25 and alpha of about 0.16.
    return t * t * (3 - 2 * t);
}

engine::Vec2 NameLabelFade::sizeOf(const engine::TextMesh& text) {
    if (text.text.empty()) {
        return {0, 0};
    }
    engine::TextSettings settings;
    settings.fontSize = static_cast<float>(text.fontSize);
    settings.richText = text.richText;
    settings.wrap = false;
    settings.lineSpacing = text.lineSpacing;
    // Names are drawn in the game's own font; the rim reaches beyond the glyphs on every side.
    const engine::Vec2 pixels =
        engine::TextLayout::build(*engine::Font::defaultFont(), text.text, settings).size() +
        engine::Vec2(2 * text.outlineWidth);
    const engine::Vec3 scale = text.transform().lossyScale();
    const float unitsPerPixel = text.characterSize / engine::TextMesh::PIXELS_PER_UNIT;
    // A mirrored object has a negative scale; its size must still be positive for the ranges in
    // distanceFrom().
    return {pixels.x * unitsPerPixel * std::fabs(scale.x), pixels.y * unitsPerPixel * std::fabs(scale.y)};
}

float NameLabelFade::distanceFrom(engine::Vec3 eye, engine::Vec3 right, engine::Vec3 up,
                                  const engine::TextMesh& text) {
    const engine::Vec2 size = sizeOf(text);
    // The anchor's point of the text block sits on the object's origin: where the block spans
    // along the camera's axes from there.
    const int column = static_cast<int>(text.anchor) % 3;
    // Anchor values run row by row, three to a row. Value 4 gives column 1 and row 1, so the block
    // is centred on the origin; row 0 puts it wholly below, row 2 wholly above.
    const int row = static_cast<int>(text.anchor) / 3;
    const float left = -size.x * static_cast<float>(column) / 2;
    const float bottom = -size.y * static_cast<float>(2 - row) / 2;
    const engine::Vec3 toEye = eye - text.transform().position();
    // Which way this axis points makes no difference, as the depth is squared.
    const engine::Vec3 forward = glm::cross(right, up);
    const float across = outside(glm::dot(toEye, right), left, left + size.x);
    const float along = outside(glm::dot(toEye, up), bottom, bottom + size.y);
    const float depth = glm::dot(toEye, forward);
    return std::sqrt(across * across + along * along + depth * depth);
}

void NameLabelFade::awake() {
    label = engine::Ref<engine::TextMesh>(getComponent<engine::TextMesh>());
    auto* existing = getComponent<engine::CanvasGroup>();
    group = engine::Ref<engine::CanvasGroup>(
        existing != nullptr ? *existing : gameObject().addComponent<engine::CanvasGroup>());
}

void NameLabelFade::lateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (!label || !group || camera == nullptr) {
        return;
    }
    const engine::Transform& view = camera->transform();
    group->alpha = alphaAt(distanceFrom(view.position(), view.right(), view.up(), *label));
}

} // namespace lanes
