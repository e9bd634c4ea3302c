/*
 * Runs the rating prompt through whichever panel is set and tells the caller when it closes. Show
 * gives each prompt a number, which both button actions carry; close lets an action through only
 * while its number is the open one, so the callback runs at most once per prompt. The panel, the
 * open number and the counter are shared by the whole process.
 */
#include "src/services/ReviewView.h"

#include "engine/core/Log.h"
#include "engine/storage/SecurePrefs.h"
#include "src/services/AdjustEvents.h"
#include "src/services/HeadlessReviewPanel.h"
#include "src/services/NorvikAnalyticsManager.h"
#include "src/services/NorvikUtils.h"
#include "src/services/ServicesConfig.h"

namespace lanes {

namespace {

std::shared_ptr<ReviewPanelPresenter>& presenterSlot() {
    static std::shared_ptr<ReviewPanelPresenter> presenter;
    return presenter;
}

// Counts prompts so that a button of a prompt forgotten by a reset closes nothing.
int& openPrompt() {
    static int prompt = 0;
    return prompt;
}

// Left alone by resetForTests, so a prompt opened after a reset gets a number that no older button
// holds.
int& promptCounter() {
    static int counter = 0;
    return counter;
}

void close(int prompt, const std::function<void()>& closeCallback) {
    if (openPrompt() != prompt) {
        return;
    }
    // Cleared before the callback runs, so the callback may open another prompt without its number
    // being wiped afterwards.
    openPrompt() = 0;
    if (closeCallback) {
        closeCallback();
    }
}

} // namespace

void ReviewView::Show(std::function<void()> closeCallback) {
    const std::string reviewedKey(NorvikUtils::REVIEWED_KEY);
    if (engine::SecurePrefs::getInt(reviewedKey, 0) == 0) {
        engine::SecurePrefs::setInt(reviewedKey, 1);
        NorvikAnalyticsManager::Instance().AdjustLogEventToken(
            ServicesConfig::current().adjustEventToken(AdjustEvents::RATING), true);
    }
    const int prompt = ++promptCounter();
    // Set before the panel is shown: if a presenter runs an action inside show, close must already
    // know this number.
    openPrompt() = prompt;
    presenter().show(
        [prompt, closeCallback] {
            // The desktop has no store app and the game never starts a browser: the page is logged.
            engine::Log::info("Rating prompt: store page " + storePageUrl() + " (not opened on the desktop)");
            close(prompt, closeCallback);
        },
        [prompt, closeCallback] { close(prompt, closeCallback); });
}

bool ReviewView::isShowing() {
    return openPrompt() != 0;
}

std::string ReviewView::storePageUrl() {
    return "https://play.google.com/store/apps/details?id=" + ServicesConfig::current().applicationId;
}

void ReviewView::setPresenter(std::shared_ptr<ReviewPanelPresenter> presenter) {
    presenterSlot() = std::move(presenter);
}

ReviewPanelPresenter& ReviewView::presenter() {
    auto& presenter = presenterSlot();
    if (!presenter) {
        presenter = std::make_shared<HeadlessReviewPanel>();
    }
    return *presenter;
}

void ReviewView::resetForTests() {
    presenterSlot().reset();
    openPrompt() = 0;
}

} // namespace lanes
