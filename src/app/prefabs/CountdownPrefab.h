#pragma once

#include "engine/core/Template.h"

namespace engine {
class AnimationCurve;
}

namespace lanes {

class CountdownController;
class CountdownText;

// The countdown overlay: the big flickering letter over the track and the popping 3, 2, 1, "GO".
class CountdownPrefab {
public:
    // Reference-resolution layout of the overlay.
    static constexpr float LETTER_FONT_SIZE = 440;
    static constexpr float POPPING_FONT_SIZE = 280;

    // Builds the overlay on a canvas of its own and the controller that drives it, with the
    // popping texts scaled along `numberCurve` (numbers) and `textCurve` ("GO").
    static CountdownController& build(const engine::AnimationCurve& numberCurve,
                                      const engine::AnimationCurve& textCurve);
    // One popping text under the given parent.
    static engine::Template<CountdownText> countdownTextTemplate(const engine::AnimationCurve& numberCurve,
                                                                 const engine::AnimationCurve& textCurve);
};

} // namespace lanes
