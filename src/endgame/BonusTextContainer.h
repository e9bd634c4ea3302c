#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {
class Text;
class Transform;
} // namespace engine

namespace lanes {

// The banner that opens the bonus stage: two arrows shoot out from the middle while the word
// drops in from three times its size, holds a moment and fades away; then the banner hides.
class BonusTextContainer : public engine::Component {
public:
    static constexpr float ARROW_SECONDS = 0.5f;
    static constexpr float STEP_PAUSE = 0.2f;
    static constexpr float TEXT_SECONDS = 0.5f;
    static constexpr float TEXT_START_SCALE = 3;

    engine::Ref<engine::Transform> arrowLeft;
    engine::Ref<engine::Transform> arrowRight;
    engine::Ref<engine::Transform> arrowLeftEndPivot;
    engine::Ref<engine::Transform> arrowRightEndPivot;
    engine::Ref<engine::Text> bonusText;
    engine::AnimationCurve bonusTextAppearCurve = engine::AnimationCurve::easeInOut();

    // Shows the banner and plays it once; it hides itself at the end.
    void AnimateBonusText();

    // Captures the text's colour, position and scale, and hides the banner until it is played.
    void start() override;

private:
    engine::Routine animate();
    void setTextAlpha(float alpha);
    void captureText();

    engine::Color bonusTextStartColor = engine::Color::white();
    engine::Vec3 bonusTextStartPos{0, 0, 0};
    engine::Vec3 bonusTextStartScale{1, 1, 1};
    bool playing = false;
    bool captured = false;
};

} // namespace lanes
