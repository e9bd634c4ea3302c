#pragma once

#include "engine/core/Ref.h"
#include "src/presentation/OverlayPanel.h"

#include <functional>

namespace engine {
class Button;
} // namespace engine

namespace lanes {

// The rating prompt on screen: a panel over the game with a rate and a not-now button; each closes
// it and runs its action once. It draws the prompts of ReviewView while its scene lives; a prompt
// that comes when no panel is up closes at once, so the game never waits on a prompt nobody sees.
class RatingPanel : public OverlayPanel {
public:
    engine::Ref<engine::Button> rateButton;
    engine::Ref<engine::Button> cancelButton;

    // Draws ReviewView's prompts from now on.
    void attachToReviewView();
    // Shows the prompt; one of the actions runs when its button is pressed.
    void show(std::function<void()> onRate, std::function<void()> onCancel);
    void ratePressed();
    void cancelPressed();

private:
    void close(std::function<void()>& action);

    std::function<void()> rate;
    std::function<void()> cancel;
};

} // namespace lanes
