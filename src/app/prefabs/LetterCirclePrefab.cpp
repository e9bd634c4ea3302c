/*
 * Builds the letter circle's object tree out of UiRootPrefab pieces and returns the input
 * component that drives it. The build makes the canvas, root, scaled container, backdrop and Mix
 * button, then hands the component two templates, each a function that creates a fresh disc or
 * line under the parent it is given. Assembly happens under an inactive root, and the component is
 * returned wired but disabled, with its container hidden.
 */
#include "src/app/prefabs/LetterCirclePrefab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/input/CircleLetter.h"
#include "src/input/InputLetterCircle.h"

namespace lanes {

namespace {

constexpr engine::Color BACKDROP{1, 1, 1, 0.85f};
constexpr engine::Color SHUFFLE{0.2f, 0.45f, 0.85f, 1};

// The cast is unchecked, so pass only parts whose transform is a RectTransform.
void stretchInside(engine::Component& part) {
    static_cast<engine::RectTransform&>(part.transform()).stretchToParent();
}

} // namespace

engine::Template<CircleLetter> LetterCirclePrefab::circleLetterTemplate() {
    return engine::Template<CircleLetter>([](engine::Transform* parent) -> CircleLetter& {
        engine::RectTransform& disc = UiRootPrefab::pinned("CircleLetter", *parent, {0.5f, 0.5f}, {0, 0});
        // The fill catches the touches; the disc itself takes them from its child.
        engine::Image& fill = UiRootPrefab::image("CircleImage", disc, {0.5f, 0.5f}, {150, 150},
                                                  engine::Color::white(), "circle");
        engine::Image& edge = UiRootPrefab::image("CircleEdge", fill.transform(), {0.5f, 0.5f}, {150, 150},
                                                  engine::Color::white(), "ring");
        // The ring is a child of the fill and lies over it, so as a touch target it would take the
        // touches meant for the fill.
        edge.raycastTarget = false;
        stretchInside(edge);
        engine::Text& letter = UiRootPrefab::text("LetterText", fill.transform(), {0.5f, 0.5f}, {150, 150},
                                                  "", 96, UiRootPrefab::INK);
        letter.resizeTextForBestFit = true;
        letter.resizeTextMinSize = 24;
        letter.resizeTextMaxSize = 110;
        stretchInside(letter);

        auto& circleLetter = disc.gameObject().addComponent<CircleLetter>();
        circleLetter.circleImage = &fill;
        circleLetter.circleEdge = &edge;
        circleLetter.letterText = &letter;
        return circleLetter;
    });
}

engine::Template<engine::Image> LetterCirclePrefab::lineTemplate() {
    return engine::Template<engine::Image>([](engine::Transform* parent) -> engine::Image& {
        // The height starts at zero, so a new line has no extent until its user gives it a length.
        engine::Image& line =
            UiRootPrefab::image("Line", *parent, {0.5f, 0.5f}, {InputLetterCircle::LINE_WIDTH, 0},
                                engine::Color::white(), "line_rounded");
        line.raycastTarget = false;
        return line;
    });
}

InputLetterCircle& LetterCirclePrefab::build() {
    engine::Canvas& canvas = UiRootPrefab::overlayCanvas("LetterCircleCanvas", LETTER_CIRCLE_SORTING_ORDER);
    engine::RectTransform& root = UiRootPrefab::stretched("LetterCircle", canvas.transform());
    // Kept inactive until the component below has its fields and is disabled; activated earlier,
    // it could run half wired.
    root.gameObject().setActive(false);

    engine::RectTransform& container = UiRootPrefab::pinned(
        "CircleContainer", root, {0.5f, CIRCLE_CENTRE_HEIGHT}, {CONTAINER_SIZE, CONTAINER_SIZE});
    // The scale applies to the children too: the 900-unit container is drawn 765 units wide and
    // the 150-unit Mix button 127.5.
    container.setLocalScale(engine::Vec3(CIRCLE_SCALE, CIRCLE_SCALE, 1));
    // The container's first child, so the lines (second child on) are drawn over it and under the discs.
    engine::Image& backdrop = UiRootPrefab::image("Backdrop", container, {0.5f, 0.5f},
                                                  {CONTAINER_SIZE, CONTAINER_SIZE}, BACKDROP, "circle");
    backdrop.raycastTarget = false;
    engine::Button& shuffle =
        UiRootPrefab::button("ShuffleButton", container, {0.93f, 0.07f}, {150, 150}, "Mix", SHUFFLE, 48);

    auto& circle = root.gameObject().addComponent<InputLetterCircle>();
    circle.circleContainer = &container;
    circle.circleLetterTemplate = circleLetterTemplate();
    circle.lineTemplate = lineTemplate();
    circle.parentCanvas = &canvas;
    // The listener keeps a Ref and tests it on each press, so a press after the circle is gone
    // does nothing.
    engine::Ref<InputLetterCircle> target(&circle);
    shuffle.onClick.addListener([target] {
        if (target) {
            target->randomizeLetters();
        }
    });
    // Must come before the root is activated below, or the circle would start at once.
    circle.setEnabled(false);
    // Hidden from the start: a disabled circle only starts (and hides itself) once first enabled.
    container.gameObject().setActive(false);
    root.gameObject().setActive(true);
    return circle;
}

} // namespace lanes
