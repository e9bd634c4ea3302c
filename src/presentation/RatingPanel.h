#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Button;
class CanvasGroup;
} // namespace engine

namespace lanes {

// The rating prompt on screen: a panel over the game with a rate and a not-now button; each closes
// it and runs its action once. It draws the prompts of ReviewView while its scene lives; a prompt
// that comes when no panel is up closes at once, so the game never waits on a prompt nobody sees.
class RatingPanel : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> rateButton;
    engine::Ref<engine::Button> cancelButton;

    // Draws ReviewView's prompts from now on.
    void attachToReviewView();
    // Shows the prompt; one of the actions runs when its button is pressed.
    void show(std::function<void()> onRate, std::function<void()> onCancel);
    bool isShowing() const;
    void ratePressed();
    void cancelPressed();

    void awake() override;

private:
    void close(std::function<void()>& action);
    void showPanel(bool shown);

    std::function<void()> rate;
    std::function<void()> cancel;
};

} // namespace lanes
