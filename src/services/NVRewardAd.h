#pragma once

#include "src/services/MessagePanelPresenter.h"
#include "src/services/NorvikVideoStatus.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace lanes {

// The video buttons' way to a rewarded video: every request ends in exactly one of `success` and
// `not_success`. With `showPop`, a failure first shows the message panel with the localised reason
// and `not_success` runs when its button is pressed. A process-wide singleton.
class NVRewardAd {
public:
    static NVRewardAd& Instance();
    // Drops the singleton and its panel (tests).
    static void resetForTests();

    // Asks for a rewarded video at the analytics placement `position`.
    void ShowRV(std::string_view position, std::function<void()> success,
                std::function<void()> not_success = {}, bool showPop = false);

    // The message-panel term for a failed status ("AD/NONET", "AD/NOREADY", "AD/BREAK"), none for
    // SUCCESS, SHOW and CLOSE.
    static std::optional<std::string_view> messageTerm(NorvikVideoStatus status);

    // Uses `panel` for the messages (the window's; default a headless one made on first use).
    void setMessagePanel(std::shared_ptr<MessagePanelPresenter> panel);
    MessagePanelPresenter& messagePanel();

private:
    NVRewardAd() = default;
    void onStatus(NorvikVideoStatus status, const std::function<void()>& success,
                  const std::function<void()>& not_success, bool showPop);

    std::shared_ptr<MessagePanelPresenter> panel;
};

} // namespace lanes
