#include "src/presentation/OverlayPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace lanes {

void OverlayPanel::awake() {
    showPanel(false);
}

bool OverlayPanel::isShowing() const {
    return canvasGroup && canvasGroup->gameObject().activeSelf();
}

void OverlayPanel::showPanel(bool shown) {
    if (!canvasGroup) {
        return;
    }
    canvasGroup->setShown(shown);
    if (shown) {
        // Laid out now, so that its buttons take a press in this very frame.
        engine::Canvas::forceUpdateCanvases();
    }
}

} // namespace lanes
