/*
 * Plays a timed sequence on its own object: it switches itself on, sends the arrows out, brings
 * the text in and out, and switches itself off. The play call may come before or after start; both
 * take the text's baseline first, and the playing flag keeps a late start from hiding a banner
 * already on show. Every run works from that baseline, so a replay does not build on values left
 * half-way by an interrupted one.
 */
#include "src/endgame/BonusTextContainer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/presentation/AnimationHelper.h"

namespace lanes {

void BonusTextContainer::captureText() {
    // Once, when the scene's wiring is done: the builder sets the text after the component woke.
    if (captured || !bonusText) {
        // Without a text the flag stays false, so a later call can still take the baseline once
        // the text is set.
        return;
    }
    captured = true;
    bonusTextStartColor = bonusText->color;
    bonusTextStartPos = bonusText->transform().localPosition();
    bonusTextStartScale = bonusText->transform().localScale();
}

void BonusTextContainer::start() {
    captureText();
    if (!playing) {
        gameObject().setActive(false);
    }
}

void BonusTextContainer::AnimateBonusText() {
    captureText();
    playing = true;
    gameObject().setActive(true);
    // This also stops the arrows, which run as a separate coroutine of this component; otherwise
    // two runs would move the same transforms.
    stopAllCoroutines();
    startCoroutine(animate());
}

void BonusTextContainer::setTextAlpha(float alpha) {
    if (bonusText) {
        engine::Color color = bonusTextStartColor;
        color.a = alpha;
        bonusText->color = color;
    }
}

engine::Routine BonusTextContainer::animate() {
    const engine::Ref<engine::Component> self(this);
    if (bonusText) {
        bonusText->gameObject().setActive(false);
        bonusText->transform().setLocalPosition(bonusTextStartPos);
    }
    std::vector<engine::Routine> arrows;
    if (arrowLeft && arrowLeftEndPivot) {
        arrows.push_back(AnimationHelper::AnimateLocalPosition(ARROW_SECONDS, arrowLeft, bonusTextStartPos,
                                                               arrowLeftEndPivot->localPosition()));
    }
    if (arrowRight && arrowRightEndPivot) {
        arrows.push_back(AnimationHelper::AnimateLocalPosition(ARROW_SECONDS, arrowRight, bonusTextStartPos,
                                                               arrowRightEndPivot->localPosition()));
    }
    // The arrows fly on their own while the text comes in.
    startCoroutine(AnimationHelper::AnimateParallel(self, std::move(arrows)));
    co_await engine::waitForSeconds(STEP_PAUSE);

    if (bonusText) {
        bonusText->gameObject().setActive(true);
        const engine::Ref<engine::Transform> text(&bonusText->transform());
        // Alpha and scale share one curve and duration, so the text is opaque just as it reaches
        // its normal size.
        engine::Routine appear = AnimationHelper::AnimateParallel(
            self,
            AnimationHelper::Animate(
                TEXT_SECONDS, [this](float v) { setTextAlpha(v); }, bonusTextAppearCurve),
            AnimationHelper::AnimateLocalScale(TEXT_SECONDS, text, bonusTextStartScale * TEXT_START_SCALE,
                                               bonusTextStartScale, bonusTextAppearCurve));
        co_await appear;
        co_await engine::waitForSeconds(STEP_PAUSE);
        engine::Routine fadeOut = AnimationHelper::Animate(
            TEXT_SECONDS, [this](float v) { setTextAlpha(1 - v); }, bonusTextAppearCurve);
        co_await fadeOut;
        bonusText->gameObject().setActive(false);
    } else {
        // Same length as the text branch: 0.5 in, 0.2 hold and 0.5 out make 1.2 s, so the banner
        // hides on time either way.
        co_await engine::waitForSeconds(2 * TEXT_SECONDS + STEP_PAUSE);
    }
    playing = false;
    gameObject().setActive(false);
}

} // namespace lanes
