#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/AnimationCurve.h"

#include <functional>
#include <memory>

namespace engine {
class CanvasGroup;
class Material;
class RawImage;
class Text;
} // namespace engine

namespace lanes {

class CharacterPreviewCameraSetup;
struct CharacterStub;

// How close the next one-time skin offer is: a picture of the skin that fills with colour from the
// bottom up, with a percentage. The picture is a live preview of the skin, made when the bar is
// initialised and removed when the bar is disabled.
class SkinProgressBar : public engine::Component {
public:
    static constexpr float FILL_SECONDS = 0.8f;
    static constexpr float WOBBLE_SECONDS = 0.6f;
    static constexpr float WOBBLE_SCALE = 1.1f;
    static constexpr float PREVIEW_DISTANCE = 1000;
    static constexpr const char* SPLIT_HEIGHT = "_SplitColorY";

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Template<CharacterPreviewCameraSetup> characterPreviewCameraSetupTemplate;
    // Both show the preview's picture: the background in grey, the inner one in colour up to the
    // fill height.
    engine::Ref<engine::RawImage> progressBackground;
    engine::Ref<engine::RawImage> progressInner;
    // The inner picture's material: colour below "_SplitColorY" (0..1), grey above.
    std::shared_ptr<engine::Material> progressInnerMaterial;
    engine::Ref<engine::Text> percentageText;
    // Maps progress to the fill height.
    engine::AnimationCurve fillCurve = engine::AnimationCurve::linear();
    engine::AnimationCurve wobbleCurve;
    // The progress before the last completed round and after it (the game flow's schedule).
    std::function<float()> previousProgress;
    std::function<float()> currentProgress;

    // The preview made for the current skin.
    CharacterPreviewCameraSetup* characterPreviewCameraSetup() const { return preview.get(); }
    const CharacterStub* characterStub() const { return shownStub; }
    // The progress shown now.
    float progress() const { return shownProgress; }

    // Shows `characterStubToShow`: a fresh preview far from the level, its picture in both images,
    // and the progress before the last round.
    void initialize(const CharacterStub& characterStubToShow);
    // Fills the picture to `fillCurve(progress)` and shows the rounded percentage.
    void setProgress(float progress);
    // Fills from `prevProgress` to `newProgress` in 0.8 s, then wobbles.
    void animateProgress(float prevProgress, float newProgress);
    // From the progress before the last round to the current one.
    void animateProgress();
    // The same fill and wobble as a routine to await.
    engine::Routine progressAnimation(float prevProgress, float newProgress);

    void onDisable() override;

private:
    engine::Routine wobble();

    engine::Ref<CharacterPreviewCameraSetup> preview;
    const CharacterStub* shownStub = nullptr;
    float shownProgress = 0;
    engine::RoutineHandle animation;
};

} // namespace lanes
