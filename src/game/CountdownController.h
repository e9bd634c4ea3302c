#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class CanvasGroup;
class Text;
class Transform;
} // namespace engine

namespace lanes {

class CountdownText;

// The countdown overlay before every race: popping numbers and "GO", and the big letter that
// flickers and settles on the start letter. The game flow drives the timing; this only shows what
// it is told.
class CountdownController : public engine::Component {
public:
    static engine::Ref<CountdownController> instance;

    engine::Ref<engine::CanvasGroup> countdownCanvasGroup;
    // Parent of the popping texts.
    engine::Ref<engine::Transform> countdownContainer;
    engine::Template<CountdownText> countdownTextTemplate;
    // The big flickering letter.
    engine::Ref<engine::Text> letterShufflingText;

    // Makes the overlay fully visible with an empty letter.
    void showCountdownCanvas();
    // Pops one text: the number `time`, or "GO" for 0, with its sound.
    void showCountdown(int time);
    // Shows `letter` as the big letter.
    void setLetter(char letter);

    void awake() override;
    void start() override;
};

} // namespace lanes
