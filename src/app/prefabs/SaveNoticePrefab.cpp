#include "src/app/prefabs/SaveNoticePrefab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/app/prefabs/UiRootPrefab.h"
#include "src/presentation/SaveFailureNotice.h"

namespace lanes {
namespace {

// Above the countdown and every panel: the player must see it whatever is on screen.
constexpr int NOTICE_SORTING_ORDER = 90;
constexpr int NOTICE_FONT_SIZE = 40;
const engine::Color NOTICE_BACKGROUND{0.55f, 0.07f, 0.07f, 0.92f};

} // namespace

SaveFailureNotice& SaveNoticePrefab::build() {
    if (SaveFailureNotice::instance) {
        return *SaveFailureNotice::instance;
    }
    engine::Canvas& canvas = UiRootPrefab::overlayCanvas("SaveFailureCanvas", NOTICE_SORTING_ORDER);
    engine::RectTransform& banner = UiRootPrefab::pinned(
        "SaveFailureBanner", canvas.transform(), {0.5f, 0.955f}, {UiRootPrefab::REFERENCE_WIDTH, 150});
    UiRootPrefab::image("Background", banner, {0.5f, 0.5f}, {UiRootPrefab::REFERENCE_WIDTH, 150},
                        NOTICE_BACKGROUND);
    engine::Text& message = UiRootPrefab::text("Message", banner, {0.5f, 0.5f}, {1000, 140}, "",
                                               NOTICE_FONT_SIZE, UiRootPrefab::PAPER);
    banner.gameObject().setActive(false);

    // The notice shows and hides the whole banner; its text is the banner's message.
    auto& notice = canvas.gameObject().addComponent<SaveFailureNotice>();
    notice.message = &message;
    notice.banner = &banner.gameObject();
    return notice;
}

} // namespace lanes
