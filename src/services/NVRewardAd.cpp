/*
 * Turns the statuses of a rewarded video into a success or failure callback. `ShowRV` gives
 * NorvikAdManager a callback that passes each status to `onStatus`. There SUCCESS runs `success`,
 * a status with a message term leads to `not_success`, directly or from the panel's button, and
 * SHOW and CLOSE are passed over.
 */
#include "src/services/NVRewardAd.h"

#include "src/services/HeadlessMessagePanel.h"
#include "src/services/Localization.h"
#include "src/services/NorvikAdManager.h"

#include <string>

namespace lanes {

namespace {

std::unique_ptr<NVRewardAd>& instanceSlot() {
    static std::unique_ptr<NVRewardAd> instance;
    return instance;
}

} // namespace

NVRewardAd& NVRewardAd::Instance() {
    auto& instance = instanceSlot();
    if (!instance) {
        instance.reset(new NVRewardAd());
    }
    return *instance;
}

void NVRewardAd::resetForTests() {
    instanceSlot().reset();
}

void NVRewardAd::ShowRV(std::string_view position, std::function<void()> success,
                        std::function<void()> not_success, bool showPop) {
    // The one position fills all three fields of the place.
    const std::string place(position);
    NorvikAdManager::Instance().ShowVideo(NorvikVideoPlace{place, place, place},
                                          [success = std::move(success), not_success = std::move(not_success),
                                           showPop](NorvikVideoStatus status) {
                                              // The singleton is looked up when the status
                                              // arrives, not captured, so a reset in between
                                              // leaves no dangling pointer.
                                              NVRewardAd::Instance().onStatus(status, success, not_success,
                                                                              showPop);
                                          });
}

std::optional<std::string_view> NVRewardAd::messageTerm(NorvikVideoStatus status) {
    switch (status) {
    case NorvikVideoStatus::NONET:
        return "AD/NONET";
    case NorvikVideoStatus::NOREADY:
        return "AD/NOREADY";
    case NorvikVideoStatus::FAIL:
    case NorvikVideoStatus::CANCEL:
        return "AD/BREAK";
    case NorvikVideoStatus::SUCCESS:
    case NorvikVideoStatus::SHOW:
    case NorvikVideoStatus::CLOSE:
        break;
    }
    return std::nullopt;
}

void NVRewardAd::onStatus(NorvikVideoStatus status, const std::function<void()>& success,
                          const std::function<void()>& not_success, bool showPop) {
    if (status == NorvikVideoStatus::SUCCESS) {
        if (success) {
            success();
        }
        return;
    }
    const auto term = messageTerm(status);
    // SHOW and CLOSE stop here, as the outcome is still to come.
    if (!term) {
        return;
    }
    if (showPop) {
        // `not_success` is captured by copy, because the button may be pressed long after the
        // caller's function object is gone.
        messagePanel().show(Localization::translate(*term), [not_success] {
            if (not_success) {
                not_success();
            }
        });
        return;
    }
    if (not_success) {
        not_success();
    }
}

void NVRewardAd::setMessagePanel(std::shared_ptr<MessagePanelPresenter> messagePanel) {
    panel = std::move(messagePanel);
}

MessagePanelPresenter& NVRewardAd::messagePanel() {
    // Made on first use, so messages work without a window; a panel set later replaces it.
    if (!panel) {
        panel = std::make_shared<HeadlessMessagePanel>();
    }
    return *panel;
}

} // namespace lanes
