#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class Transform;
} // namespace engine

namespace lanes {

// The steering hint of the bonus stage: a hand slides between two markers while the panel, which
// names both ways of steering (swiping and the keys), fades in for three seconds and out again. It
// never takes the input away from the steering.
class EndGameOnBoarding : public engine::Component {
public:
    static constexpr float SHOW_DELAY = 0.5f;
    static constexpr float SHOW_SECONDS = 3;
    static constexpr float HAND_SWEEP_SECONDS = 1;
    // What the hint says; the desktop steers with the keys as well as with swipes.
    static constexpr const char* HINT_TEXT = "Swipe to steer\nor hold A / D or the arrow keys";

    // The hint's panel; this component sits on its object, so the fade-out ends every routine here.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Transform> hand;
    engine::Ref<engine::Transform> leftPoint;
    engine::Ref<engine::Transform> rightPoint;

    // Activates the hint, waits half a second, fades it in with the hand sweeping, and fades it out
    // three seconds later.
    void show();

private:
    engine::Routine showRoutine();
    engine::Routine handRoutine();
};

} // namespace lanes
