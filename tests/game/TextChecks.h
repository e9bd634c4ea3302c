#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/TextMesh.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace lanes::testing {

// The checks that every text of the game reads well: it stands out from what lies behind it (its
// own dark rim, or a panel of a colour far from its own), and its glyphs stay inside its box, its
// canvas and clear of the other texts shown beside it. Each check returns one line per text that
// fails it, naming the text by its path in the scene, so a failing test says what to fix.
class TextChecks {
public:
    // Which texts a check looks at: every text built, shown or not (the screens as built), or only
    // those a player sees right now.
    enum class Scope { Built, Shown };

    // Most of the colour under a text is the panel's, not the sky's or the track's.
    static constexpr float PANEL_ALPHA = 0.6f;
    // Large texts read when their colour and the colour behind differ by this ratio of luminance.
    static constexpr float LEAST_CONTRAST = 3;
    // Canvas units a glyph may stand beyond its box: the bearing of a letter such as "J" reaches a
    // little behind the pen (a pixel or two in the window).
    static constexpr float FIT_SLACK = 4;

    static float luminance(const engine::Color& color) {
        auto linear = [](float channel) {
            return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
    }

    static float contrast(const engine::Color& a, const engine::Color& b) {
        const float lighter = std::max(luminance(a), luminance(b));
        const float darker = std::min(luminance(a), luminance(b));
        return (lighter + 0.05f) / (darker + 0.05f);
    }

    static std::string pathOf(const engine::Transform& transform) {
        return transform.parent() ? pathOf(*transform.parent()) + "/" + transform.gameObject().name()
                                  : transform.gameObject().name();
    }

    // The texts of the active scene within `scope`.
    static std::vector<const engine::Text*> texts(Scope scope) {
        std::vector<const engine::Text*> found;
        for (engine::GameObject* root : engine::SceneManager::activeScene().rootGameObjects()) {
            for (const engine::Text* text : root->getComponentsInChildren<engine::Text>(true)) {
                if (scope == Scope::Built || isShown(*text)) {
                    found.push_back(text);
                }
            }
        }
        return found;
    }

    // The 3D texts of the active scene that a player sees right now.
    static std::vector<const engine::TextMesh*> shownSigns() {
        std::vector<const engine::TextMesh*> found;
        for (engine::GameObject* root : engine::SceneManager::activeScene().rootGameObjects()) {
            for (const engine::TextMesh* sign : root->getComponentsInChildren<engine::TextMesh>(false)) {
                if (sign->isActiveAndEnabled() && sign->color.a > 0.05f && hasInk(sign->text)) {
                    found.push_back(sign);
                }
            }
        }
        return found;
    }

    // Texts that have neither a rim standing out from their colour nor a panel behind them that
    // they stand out from. A picture counts as its own panel: it is drawn to be read.
    static std::vector<std::string> unreadable(Scope scope) {
        std::vector<std::string> bare;
        for (const engine::Text* text : texts(scope)) {
            const std::vector<engine::Color> colours = coloursOf(*text);
            if (isRimmed(text->outlineWidth, text->outlineColor, colours)) {
                continue;
            }
            const std::optional<engine::Color> panel = panelBehind(*text, scope);
            if (!panel) {
                bare.push_back(pathOf(text->transform()) + " (on the scene)");
                continue;
            }
            const float worst = leastContrast(colours, *panel);
            if (worst < LEAST_CONTRAST) {
                bare.push_back(fmt::format("{} \"{}\" ({:.1f}:1 on its panel)", pathOf(text->transform()),
                                           text->text, worst));
            }
        }
        return bare;
    }

    // Shown 3D texts (names over the racers, the bonus stage's signs) without a rim that stands out
    // from their colour: they stand on the ever-changing scene.
    static std::vector<std::string> unrimmedSigns() {
        std::vector<std::string> bare;
        for (const engine::TextMesh* sign : shownSigns()) {
            if (!isRimmed(sign->outlineWidth, sign->outlineColor, {sign->color})) {
                bare.push_back(pathOf(sign->transform()) + " \"" + sign->text + "\"");
            }
        }
        return bare;
    }

    // Shown texts whose glyphs leave their box or their canvas, or whose caret has scrolled out of
    // view, and pairs of shown texts of one canvas whose glyphs overlap. Texts whose path ends in
    // one of `passing` fly over the screen for a moment on purpose: only their boxes are checked.
    static std::vector<std::string> misfits(const std::vector<std::string>& passing = {}) {
        std::vector<std::string> misfit;
        const std::vector<const engine::Text*> shown = texts(Scope::Shown);
        auto passes = [&](const engine::Text& text) {
            const std::string path = pathOf(text.transform());
            return std::any_of(passing.begin(), passing.end(), [&](const std::string& end) {
                return path.size() >= end.size() &&
                       path.compare(path.size() - end.size(), end.size(), end) == 0;
            });
        };
        for (const engine::Text* text : shown) {
            const std::string name = fmt::format("{} \"{}\"", pathOf(text->transform()), text->text);
            const engine::Rect box = text->rectTransform().rect();
            if (text->clipHorizontally && text->caret) {
                // A field cuts what scrolled out of it; the caret must stay in view.
                engine::Rect caret = text->caretRect(*text->caret);
                caret.x -= text->horizontalScroll;
                if (!holds(box, caret)) {
                    misfit.push_back(fmt::format("{}: the caret {} left the field {} (scroll {}, caret {})",
                                                 name, describe(caret), describe(box), text->horizontalScroll,
                                                 *text->caret));
                }
            }
            const std::optional<engine::Rect> ink = inkOf(*text);
            if (!ink) {
                continue;
            }
            if (!holds(box, *ink)) {
                misfit.push_back(
                    fmt::format("{}: glyphs {} beyond a box {}", name, describe(*ink), describe(box)));
            } else if (!passes(*text) && !insideCanvas(*text, *ink)) {
                misfit.push_back(name + ": off its canvas");
            }
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                if (!passes(*shown[i]) && !passes(*shown[j]) && overlap(*shown[i], *shown[j])) {
                    misfit.push_back(fmt::format("{} \"{}\" over {} \"{}\"", pathOf(shown[i]->transform()),
                                                 shown[i]->text, pathOf(shown[j]->transform()),
                                                 shown[j]->text));
                }
            }
        }
        return misfit;
    }

    // The width of a 3D text's widest line in the world.
    static float worldWidth(const engine::TextMesh& sign) {
        engine::TextSettings settings;
        settings.fontSize = static_cast<float>(sign.fontSize);
        settings.wrap = false;
        settings.richText = sign.richText;
        const engine::TextLayout layout =
            engine::TextLayout::build(*engine::Font::defaultFont(), sign.text, settings);
        const engine::Vec3 scale = sign.transform().lossyScale();
        return layout.size().x * sign.characterSize / engine::TextMesh::PIXELS_PER_UNIT * std::fabs(scale.x);
    }

    // The box of the text's drawn glyphs in its own space, or nothing when it draws none.
    static std::optional<engine::Rect> inkOf(const engine::Text& text) {
        engine::Vec2 low(std::numeric_limits<float>::max());
        engine::Vec2 high(std::numeric_limits<float>::lowest());
        bool any = false;
        const float scroll = text.horizontalScroll;
        const engine::Rect box = text.rectTransform().rect();
        for (const engine::CharacterQuad& quad : text.characterQuads()) {
            // A field leaves out the characters that scrolled beyond its sides.
            const bool cut =
                text.clipHorizontally && (quad.bottomLeft.x - scroll < box.x - FIT_SLACK ||
                                          quad.topRight.x - scroll > box.x + box.width + FIT_SLACK);
            if (isDrawn(quad) && !cut) {
                low = glm::min(low, quad.bottomLeft);
                high = glm::max(high, quad.topRight);
                any = true;
            }
        }
        if (!any) {
            return std::nullopt;
        }
        return engine::Rect{low.x - scroll, low.y, high.x - low.x, high.y - low.y};
    }

private:
    // Glyphs given a clear colour keep their place without being drawn (a word whose letters fly off).
    static bool isDrawn(const engine::CharacterQuad& quad) { return quad.visible && quad.color.a > 0.05f; }

    static bool hasInk(const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\n'; });
    }

    static bool isShown(const engine::Text& text) {
        const engine::Canvas* canvas = text.canvas();
        return text.isActiveAndEnabled() && canvas != nullptr && canvas->isActiveAndEnabled() &&
               hasInk(text.text) && text.drawnColor().a > 0.05f &&
               engine::CanvasGroup::alphaFor(text.gameObject()) > 0.05f && !isShrunkAway(text.transform());
    }

    // Texts scaled to nothing are waiting for their pop-in.
    static bool isShrunkAway(const engine::Transform& transform) {
        const engine::Vec3 scale = transform.lossyScale();
        return std::fabs(scale.x) < 1e-4f || std::fabs(scale.y) < 1e-4f;
    }

    // The colours the text's glyphs are drawn in (rich-text colour tags included).
    static std::vector<engine::Color> coloursOf(const engine::Text& text) {
        std::vector<engine::Color> colours{text.color};
        if (text.supportRichText) {
            for (const engine::CharacterQuad& quad : text.characterQuads()) {
                if (isDrawn(quad)) {
                    colours.push_back(quad.color);
                }
            }
        }
        return colours;
    }

    static float leastContrast(const std::vector<engine::Color>& colours, const engine::Color& behind) {
        float worst = std::numeric_limits<float>::max();
        for (const engine::Color& colour : colours) {
            worst = std::min(worst, contrast(colour, behind));
        }
        return worst;
    }

    static bool isRimmed(float width, const engine::Color& rim, const std::vector<engine::Color>& colours) {
        return width > 0 && rim.a > 0.5f && leastContrast(colours, rim) >= LEAST_CONTRAST;
    }

    // The colour of the topmost panel drawn before the text on its canvas that holds all of the
    // text's glyphs (or the middle of its box while it has none), or nothing when the text stands on
    // the scene.
    static std::optional<engine::Color> panelBehind(const engine::Text& text, Scope scope) {
        const engine::Canvas* canvas = text.canvas();
        if (canvas == nullptr) {
            return std::nullopt;
        }
        std::vector<engine::Vec3> points;
        const std::optional<engine::Rect> ink = inkOf(text);
        const engine::Rect box = ink ? *ink : text.rectTransform().rect();
        for (const engine::Vec2 corner :
             {engine::Vec2(box.x, box.y), engine::Vec2(box.x + box.width, box.y),
              engine::Vec2(box.x, box.y + box.height), engine::Vec2(box.x + box.width, box.y + box.height)}) {
            points.push_back(text.transform().transformPoint({ink ? corner : box.center(), 0}));
        }
        std::optional<engine::Color> behind;
        visitBefore(
            canvas->rootCanvas().transform(), text.transform(), scope, [&](const engine::GameObject& at) {
                const auto* image = at.getComponent<engine::Image>();
                const auto* picture = at.getComponent<engine::RawImage>();
                const engine::Graphic* graphic = image != nullptr
                                                     ? static_cast<const engine::Graphic*>(image)
                                                     : static_cast<const engine::Graphic*>(picture);
                if (graphic == nullptr || !graphic->enabled() || !covers(*graphic, points)) {
                    return;
                }
                if (picture != nullptr) {
                    behind = text.color.r + text.color.g + text.color.b > 1.5f ? engine::Color::black()
                                                                               : engine::Color::white();
                } else if (image->color.a >= PANEL_ALPHA) {
                    // A button's tint is its state: as built, every button is drawn in its own colour.
                    const engine::Color tint = scope == Scope::Shown ? image->tint : engine::Color::white();
                    behind = engine::Color(image->color.r * tint.r, image->color.g * tint.g,
                                           image->color.b * tint.b, 1);
                }
            });
        return behind;
    }

    // Calls `visit` for every object drawn before `stop` under `at`, in drawing order (an object
    // before its children, children in their order), leaving out hidden objects that do not hold
    // `stop`. False once `stop` is reached.
    template <class Visit>
    static bool visitBefore(const engine::Transform& at, const engine::Transform& stop, Scope scope,
                            Visit&& visit) {
        if (&at == &stop) {
            return false;
        }
        // As built, the text's own hidden panels count; other hidden pages and panels are not drawn
        // with it.
        if (!at.gameObject().activeSelf() && (scope == Scope::Shown || !stop.isChildOf(at))) {
            return true;
        }
        visit(at.gameObject());
        for (const engine::Transform* child : at.children()) {
            if (!visitBefore(*child, stop, scope, visit)) {
                return false;
            }
        }
        return true;
    }

    static bool covers(const engine::Graphic& graphic, const std::vector<engine::Vec3>& worldPoints) {
        const engine::Rect rect = graphic.rectTransform().rect();
        return std::all_of(worldPoints.begin(), worldPoints.end(), [&](const engine::Vec3& point) {
            const engine::Vec3 local = graphic.transform().inverseTransformPoint(point);
            return local.x >= rect.x - FIT_SLACK && local.x <= rect.x + rect.width + FIT_SLACK &&
                   local.y >= rect.y - FIT_SLACK && local.y <= rect.y + rect.height + FIT_SLACK;
        });
    }

    static bool holds(const engine::Rect& box, const engine::Rect& inner) {
        return inner.x >= box.x - FIT_SLACK && inner.x + inner.width <= box.x + box.width + FIT_SLACK &&
               inner.y >= box.y - FIT_SLACK && inner.y + inner.height <= box.y + box.height + FIT_SLACK;
    }

    static bool insideCanvas(const engine::Text& text, const engine::Rect& ink) {
        const engine::Canvas& canvas = text.canvas()->rootCanvas();
        const auto* root = dynamic_cast<const engine::RectTransform*>(&canvas.transform());
        if (root == nullptr) {
            return true;
        }
        std::vector<engine::Vec3> corners;
        for (const engine::Vec2 corner :
             {engine::Vec2(ink.x, ink.y), engine::Vec2(ink.x + ink.width, ink.y + ink.height)}) {
            corners.push_back(text.transform().transformPoint({corner, 0}));
        }
        const engine::Rect rect = root->rect();
        return std::all_of(corners.begin(), corners.end(), [&](const engine::Vec3& point) {
            const engine::Vec3 local = root->inverseTransformPoint(point);
            return local.x >= rect.x - FIT_SLACK && local.x <= rect.x + rect.width + FIT_SLACK &&
                   local.y >= rect.y - FIT_SLACK && local.y <= rect.y + rect.height + FIT_SLACK;
        });
    }

    // True when the glyphs of two texts of one canvas cover some of the same place.
    static bool overlap(const engine::Text& a, const engine::Text& b) {
        if (&a.canvas()->rootCanvas() != &b.canvas()->rootCanvas()) {
            return false;
        }
        const std::optional<engine::Rect> inkA = inkOf(a);
        const std::optional<engine::Rect> inkB = inkOf(b);
        if (!inkA || !inkB) {
            return false;
        }
        const engine::Rect boxA = inCanvas(a, *inkA);
        const engine::Rect boxB = inCanvas(b, *inkB);
        return boxA.x < boxB.x + boxB.width && boxB.x < boxA.x + boxA.width &&
               boxA.y < boxB.y + boxB.height && boxB.y < boxA.y + boxA.height;
    }

    // A box of the text's own space in its root canvas's space.
    static engine::Rect inCanvas(const engine::Text& text, const engine::Rect& box) {
        const engine::Transform& root = text.canvas()->rootCanvas().transform();
        const engine::Vec3 low =
            root.inverseTransformPoint(text.transform().transformPoint({box.x, box.y, 0}));
        const engine::Vec3 high = root.inverseTransformPoint(
            text.transform().transformPoint({box.x + box.width, box.y + box.height, 0}));
        return {std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                std::fabs(high.y - low.y)};
    }

    static std::string describe(const engine::Rect& rect) {
        return fmt::format("[{:.0f}, {:.0f}] x [{:.0f}, {:.0f}]", rect.x, rect.x + rect.width, rect.y,
                           rect.y + rect.height);
    }
};

} // namespace lanes::testing
