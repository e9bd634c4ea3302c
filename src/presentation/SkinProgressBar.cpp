/*
 * Builds a live preview, gives its texture name to both images, and sends every progress value
 * through setProgress, which keeps the material split, the picture's window and the percentage in
 * step. initialize shows the earlier progress; the animate calls then run from an old value to a
 * new one. Disabling destroys the preview, so initialize has to run again before the picture can
 * be live.
 */
#include "src/presentation/SkinProgressBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/presentation/AnimationHelper.h"
#include "src/presentation/CharacterPreviewCameraSetup.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace lanes {

void SkinProgressBar::initialize(const CharacterStub& characterStubToShow) {
    // Only the address is kept, so the stub must outlive its use through characterStub().
    shownStub = &characterStubToShow;
    if (preview) {
        engine::Destroy(&preview->gameObject());
    }
    // Cleared before the template check, so that without a template no reference to the old
    // preview remains.
    preview.reset();
    if (characterPreviewCameraSetupTemplate) {
        CharacterPreviewCameraSetup& made = characterPreviewCameraSetupTemplate.instantiate(nullptr);
        made.transform().setPosition(engine::Vec3(PREVIEW_DISTANCE, 0, 0));
        made.Initialize(characterStubToShow);
        preview = engine::Ref<CharacterPreviewCameraSetup>(made);
        const std::string picture = made.RenderTexture() ? made.RenderTexture()->name() : std::string();
        for (const auto& image : {progressBackground, progressInner}) {
            if (image) {
                image->texture = picture;
            }
        }
    }
    setProgress(previousProgress ? previousProgress() : 0.0f);
}

void SkinProgressBar::setProgress(float progress) {
    shownProgress = progress;
    // The curve may overshoot, but the anchor and the split need 0..1. The percentage below uses
    // the progress itself: with a linear curve, 0.256 fills 0.256 of the height and reads 26%.
    const float height = std::clamp(fillCurve.evaluate(progress), 0.0f, 1.0f);
    if (progressInnerMaterial) {
        progressInnerMaterial->setFloat(SPLIT_HEIGHT, height);
    }
    if (progressInner) {
        // The window draws the coloured picture only up to the fill height: the lower part of the
        // picture in the lower part of the frame.
        progressInner->rectTransform().setAnchorMax({1, height});
        progressInner->uvRect = engine::Rect{0, 0, 1, height};
    }
    if (percentageText) {
        percentageText->text = fmt::format("{0}%", static_cast<int>(std::lround(progress * 100)));
    }
}

void SkinProgressBar::animateProgress(float prevProgress, float newProgress) {
    // An inactive bar cannot run the routine, so it takes the final value at once.
    if (!isActiveAndEnabled()) {
        setProgress(newProgress);
        return;
    }
    // Two fills running together would both write the progress each frame.
    stopCoroutine(animation);
    animation = startCoroutine(progressAnimation(prevProgress, newProgress));
}

void SkinProgressBar::animateProgress() {
    animateProgress(previousProgress ? previousProgress() : 0.0f, currentProgress ? currentProgress() : 0.0f);
}

engine::Routine SkinProgressBar::progressAnimation(float prevProgress, float newProgress) {
    engine::Ref<SkinProgressBar> self(this);
    engine::Routine fill = AnimationHelper::Animate(
        FILL_SECONDS,
        [self, prevProgress, newProgress](float t) {
            // The routine's callback holds a reference and checks it, since the bar may be gone by
            // then. From 0.2 to 0.6, t = 0.5 shows 0.4.
            if (self) {
                self->setProgress(prevProgress + (newProgress - prevProgress) * t);
            }
        },
        engine::AnimationCurve::easeInOut());
    co_await fill;
    engine::Routine bounce = wobble();
    co_await bounce;
}

engine::Routine SkinProgressBar::wobble() {
    const engine::Ref<engine::Transform> bar(&transform());
    // The wobble is relative to the scale found at its start: a bar at scale 2 swings towards 2.2.
    const engine::Vec3 from = bar->localScale();
    engine::Routine bounce =
        AnimationHelper::AnimateLocalScale(WOBBLE_SECONDS, bar, from, from * WOBBLE_SCALE, wobbleCurve);
    co_await bounce;
}

void SkinProgressBar::onDisable() {
    if (preview) {
        engine::Destroy(&preview->gameObject());
    }
    preview.reset();
}

} // namespace lanes
