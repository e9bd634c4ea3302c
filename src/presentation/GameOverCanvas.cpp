/*
 * Shows the results panel and, when the round qualifies, starts a routine that reveals and then
 * fills the skin progress bar. The decision is taken once in showCanvas, while the routine looks
 * up the offer and the bar again after its waits, since either may be gone by then.
 */
#include "src/presentation/GameOverCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "src/presentation/SkinProgressBar.h"
#include "src/presentation/UiController.h"
#include "src/progression/CharacterDatabase.h"

namespace lanes {

namespace {

void show(const engine::Ref<engine::CanvasGroup>& panel, bool shown, bool animated) {
    // Without a UI controller the panel is switched at once, with no fade.
    if (UiController::instance) {
        UiController::instance->showCanvas(panel, shown, animated);
    } else if (panel) {
        panel->gameObject().setActive(shown);
        panel->alpha = shown ? 1.0f : 0.0f;
    }
}

} // namespace

void GameOverCanvas::showCanvas(bool initIsEliminated) {
    isEliminated = initIsEliminated;
    show(canvasGroup, true, true);
    // Hidden without animation first, so a bar left from an earlier showing is not seen before its
    // reveal.
    if (skinProgressBar) {
        show(skinProgressBar->canvasGroup, false, false);
    }
    if (showsSkinProgress(isEliminated) && isActiveAndEnabled()) {
        startCoroutine(revealSkinProgress());
    }
}

bool GameOverCanvas::showsSkinProgress(bool eliminated) const {
    if (eliminated || !skinProgressBar || !characterDatabase) {
        return false;
    }
    if (isLastRound && isLastRound()) {
        return false;
    }
    // A missing progress callback counts as 0, which is below the threshold, so nothing is
    // revealed.
    const float progress = skinProgressBar->currentProgress ? skinProgressBar->currentProgress() : 0.0f;
    return progress > PROGRESS_SHOWN_ABOVE && characterDatabase->getOneTimeOfferToShow() != nullptr;
}

engine::Routine GameOverCanvas::revealSkinProgress() {
    co_await engine::waitForSeconds(PROGRESS_DELAY_SECONDS);
    const CharacterStub* skin = characterDatabase ? characterDatabase->getOneTimeOfferToShow() : nullptr;
    if (!skin || !skinProgressBar) {
        co_return;
    }
    skinProgressBar->initialize(*skin);
    show(skinProgressBar->canvasGroup, true, true);
    co_await engine::waitForSeconds(PROGRESS_FILL_DELAY_SECONDS);
    if (skinProgressBar) {
        skinProgressBar->animateProgress();
    }
}

} // namespace lanes
