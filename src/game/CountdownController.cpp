/*
 * Shows the countdown overlay through a shared instance that awake sets, so other classes can
 * reach it only after that. start hides the overlay, showCountdownCanvas reveals it, and each
 * showCountdown call adds one CountdownText, which removes itself.
 */
#include "src/game/CountdownController.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/game/CountdownText.h"
#include "src/presentation/SoundController.h"

namespace lanes {

engine::Ref<CountdownController> CountdownController::instance;

void CountdownController::awake() {
    instance = this;
}

void CountdownController::start() {
    countdownCanvasGroup->alpha = 0;
    letterShufflingText->text.clear();
}

void CountdownController::showCountdownCanvas() {
    countdownCanvasGroup->alpha = 1;
    letterShufflingText->text.clear();
}

void CountdownController::showCountdown(int time) {
    // setText has to run before the new object's start, which copies the chosen curve into its
    // tween.
    CountdownText& popping = engine::Instantiate(countdownTextTemplate, countdownContainer.get());
    SoundController* sound = SoundController::instance.get();
    if (time != 0) {
        popping.setText(time);
        if (sound) {
            sound->PlaySound(sound->soundDatabase.countdownCounter);
        }
    } else {
        popping.setText("GO");
        if (sound) {
            sound->PlaySound(sound->soundDatabase.countdownGo);
        }
    }
}

void CountdownController::setLetter(char letter) {
    letterShufflingText->text = std::string(1, letter);
}

} // namespace lanes
