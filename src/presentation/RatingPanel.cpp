#include "src/presentation/RatingPanel.h"

#include "src/services/ReviewPanelPresenter.h"
#include "src/services/ReviewView.h"

#include <memory>

namespace lanes {

namespace {

// ReviewView keeps its presenter for the life of the process; the panel lives for one scene.
class PanelPresenter : public ReviewPanelPresenter {
public:
    explicit PanelPresenter(engine::Ref<RatingPanel> shown) : panel(std::move(shown)) {}
    void show(std::function<void()> onRate, std::function<void()> onCancel) override {
        if (panel) {
            panel->show(std::move(onRate), std::move(onCancel));
        } else if (onCancel) {
            // No panel to show it on (the scene is being replaced): the prompt is closed unseen.
            onCancel();
        }
    }

private:
    engine::Ref<RatingPanel> panel;
};

} // namespace

void RatingPanel::attachToReviewView() {
    ReviewView::setPresenter(std::make_shared<PanelPresenter>(engine::Ref<RatingPanel>(this)));
}

void RatingPanel::show(std::function<void()> onRate, std::function<void()> onCancel) {
    rate = std::move(onRate);
    cancel = std::move(onCancel);
    showPanel(true);
}

void RatingPanel::ratePressed() {
    close(rate);
}

void RatingPanel::cancelPressed() {
    close(cancel);
}

void RatingPanel::close(std::function<void()>& action) {
    if (!isShowing()) {
        return;
    }
    auto pressed = std::move(action);
    rate = nullptr;
    cancel = nullptr;
    showPanel(false);
    if (pressed) {
        pressed();
    }
}

} // namespace lanes
