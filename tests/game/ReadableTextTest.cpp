#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/game/GameSceneFixture.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <vector>

namespace lanes {
namespace {

// Most of the colour under a text is the panel's, not the sky's or the track's.
constexpr float PANEL_ALPHA = 0.6f;

// Large texts read when their colour and the panel's differ by this ratio of luminance.
constexpr float LEAST_CONTRAST = 3;

float luminance(const engine::Color& color) {
    auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

float contrast(const engine::Color& a, const engine::Color& b) {
    const float lighter = std::max(luminance(a), luminance(b));
    const float darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05f) / (darker + 0.05f);
}

// The colour of the panel right under the text, or nothing when the text stands on the scene (a
// picture counts as its own panel: it is drawn to be read).
std::optional<engine::Color> panelUnder(const engine::Text& text) {
    for (const engine::Transform* at = text.transform().parent(); at != nullptr; at = at->parent()) {
        const auto* image = at->gameObject().getComponent<engine::Image>();
        if (image != nullptr && image->color.a >= PANEL_ALPHA) {
            return image->color;
        }
        if (at->gameObject().getComponent<engine::RawImage>() != nullptr) {
            return text.color.r + text.color.g + text.color.b > 1.5f ? engine::Color::black()
                                                                     : engine::Color::white();
        }
    }
    return std::nullopt;
}

std::string pathOf(const engine::Transform& transform) {
    return transform.parent() ? pathOf(*transform.parent()) + "/" + transform.gameObject().name()
                              : transform.gameObject().name();
}

using ReadableTextTest = testing::GameSceneFixture;

// Every text of the game's screens (start, race display, results, offers, advert, exit box, bonus
// stage) is readable whatever lies behind it: it has its dark rim, or stands on a panel that it
// stands out from.
TEST_F(ReadableTextTest, EveryTextOfTheScreensStandsOnAPanelOrHasADarkRim) {
    bootGameScene();
    std::vector<std::string> bare;
    int texts = 0;
    for (engine::GameObject* root : engine::SceneManager::activeScene().rootGameObjects()) {
        for (const engine::Text* text : root->getComponentsInChildren<engine::Text>(true)) {
            ++texts;
            const bool rimmed = text->outlineWidth > 0 && text->outlineColor.a > 0.5f;
            if (rimmed) {
                continue;
            }
            const std::optional<engine::Color> panel = panelUnder(*text);
            if (!panel) {
                bare.push_back(pathOf(text->transform()) + " (on the scene)");
            } else if (contrast(text->color, *panel) < LEAST_CONTRAST) {
                bare.push_back(fmt::format("{} ({:.1f}:1 on its panel)", pathOf(text->transform()),
                                           contrast(text->color, *panel)));
            }
        }
    }
    EXPECT_GT(texts, 50) << "the screens were built";
    EXPECT_TRUE(bare.empty()) << ::testing::PrintToString(bare);
}

} // namespace
} // namespace lanes
