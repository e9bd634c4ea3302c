/*
 * Builds the countdown overlay in code: a canvas with one fading group that holds the big letter
 * and a container for the popping texts, plus a controller object outside that canvas. The popping
 * texts are not built here. The controller receives a template, and a text made from it later
 * starts with its own copies of the two curves, at zero scale and with no words.
 */
#include "src/app/prefabs/CountdownPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/game/CountdownController.h"
#include "src/game/CountdownText.h"

namespace lanes {

namespace {

// Higher than the bonus stage's canvas, which uses 25.
constexpr int COUNTDOWN_SORTING_ORDER = 30;
const engine::Color LETTER_COLOR{1.0f, 0.84f, 0.2f, 1};
const engine::Color POPPING_COLOR{1, 1, 1, 1};

} // namespace

engine::Template<CountdownText>
CountdownPrefab::countdownTextTemplate(const engine::AnimationCurve& numberCurve,
                                       const engine::AnimationCurve& textCurve) {
    // The lambda keeps copies of the curves, because it runs later, when the caller's references
    // may no longer be valid.
    return engine::Template<CountdownText>(
        [numberCurve, textCurve](engine::Transform* parent) -> CountdownText& {
            engine::Text& text = UiRootPrefab::text("CountdownText", *parent, {0.5f, 0.5f}, {900, 420}, "",
                                                    static_cast<int>(POPPING_FONT_SIZE), POPPING_COLOR);
            UiRootPrefab::outlined(text);
            // Zero scale keeps a fresh text out of sight until something scales it up.
            text.transform().setLocalScale(engine::Vec3(0, 0, 0));
            auto& popping = text.gameObject().addComponent<CountdownText>();
            popping.text = &text;
            popping.numberCurve = numberCurve;
            popping.textCurve = textCurve;
            // A new text starts on the number curve, so popping "GO" along its own curve needs
            // activeCurve switched to textCurve.
            popping.activeCurve = numberCurve;
            return popping;
        });
}

CountdownController& CountdownPrefab::build(const engine::AnimationCurve& numberCurve,
                                            const engine::AnimationCurve& textCurve) {
    engine::Canvas& canvas = UiRootPrefab::overlayCanvas("CountdownCanvas", COUNTDOWN_SORTING_ORDER);
    engine::RectTransform& overlay = UiRootPrefab::stretched("Countdown", canvas.transform());
    auto& group = overlay.gameObject().addComponent<engine::CanvasGroup>();
    // The overlay only shows; touches go through it to the race below.
    group.interactable = false;
    group.blocksRaycasts = false;
    // The letter and the container are both children of this overlay, so this one alpha hides or
    // shows them together.
    group.alpha = 0;

    engine::Text& letter = UiRootPrefab::text("LetterShuffling", overlay, {0.5f, 0.64f}, {700, 620}, "",
                                              static_cast<int>(LETTER_FONT_SIZE), LETTER_COLOR);
    UiRootPrefab::outlined(letter);
    engine::RectTransform& container =
        UiRootPrefab::pinned("CountdownContainer", overlay, {0.5f, 0.42f}, {900, 420});

    // The controller lives beside the overlay, so hiding the overlay never stops it.
    auto& controller = engine::GameObject::create("CountdownController").addComponent<CountdownController>();
    controller.countdownCanvasGroup = &group;
    controller.countdownContainer = &container;
    controller.countdownTextTemplate = countdownTextTemplate(numberCurve, textCurve);
    controller.letterShufflingText = &letter;
    return controller;
}

} // namespace lanes
