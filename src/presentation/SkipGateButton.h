#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace lanes {

class WatchVideoButton;

// The offer to skip the wall the player stands at: it spends a stored skip booster, or, when none
// are left, offers a rewarded video. Either way a success opens the wall without an answer. The
// choice between booster and video is made afresh every time the offer is shown.
class SkipGateButton : public engine::Component {
public:
    static constexpr const char* AD_EVENT = "Skipquestions";

    engine::Ref<WatchVideoButton> videoButton;
    engine::Ref<engine::Button> boosterButton;
    // The booster count, or "+" when the video is offered.
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::GameObject> videoButtonOverlay;
    engine::Ref<engine::GameObject> counterOverlay;
    // What a successful skip does.
    std::function<void()> skipAction;
    // A press asks for the video: the game flow pauses the opponents until its outcome. Connected by
    // the scene builder.
    std::function<void()> onVideoRequested;
    // In a race whose skips a rooms server gives (one a race, whatever the player owns): the skips
    // left there; none outside such a race. The offer then shows that count on the booster button,
    // spends nothing of the record and plays no video, and hides once none is left.
    std::function<std::optional<int>()> roomSkipsLeft;
    // Asked each time the offer is shown, before it chooses its button: the scene builder places it
    // for the way the player answers. Connected by the scene builder.
    std::function<void()> onShown;

    // Binds the video button to `initPlacementName` with `skipAction` on success and
    // `failedSkipAction` on failure, and the booster button to spending a booster.
    void Initialize(std::string initPlacementName, std::function<void()> skipAction,
                    std::function<void()> failedSkipAction);
    // The booster button's press: spends one booster, records it and skips.
    void skipBoosterButtonClicked();

    void onEnable() override;
    void update() override;

private:
    bool boosterButtonShown() const;
};

} // namespace lanes
