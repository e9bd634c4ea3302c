/*
 * Runs the start screen's league panel from two indices: the selected league and the record's
 * tournamentIndex, the highest unlocked one. show() first corrects the record, then selects a
 * league, then turns a pending tournament win into an unlock, and last redraws the panel. The
 * arrows and the closing of the unlock box change the selection and go through the same redraw,
 * updateLeaguePivot(). A best position of 1 in the record is the signal that a win is pending.
 */
#include "src/progression/StartCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/progression/LeagueUnlockBox.h"
#include "src/progression/Ordinal.h"
#include "src/progression/PersistableStateController.h"
#include "src/progression/RecordValues.h"
#include "src/services/EventLogger.h"

#include <algorithm>
#include <fmt/format.h>

namespace lanes {

namespace {

// Needs PersistableStateController::Create() to have run, as the instance is used without a test.
lanes::PersistableState& record() {
    return PersistableStateController::Instance()->PersistableState();
}

} // namespace

int& StartCanvas::selectedLeague() const {
    // The selection is the game flow's: it plays the league selected here. A screen on its own keeps it.
    return selectedLeagueIndex ? selectedLeagueIndex() : ownSelectedLeague;
}

void StartCanvas::awake() {
    // Each redraw scales from this saved value; scaling the icon's current scale would add up from
    // league to league.
    leagueIconStartSize = leagueIcon->transform().localScale();
    engine::Ref<StartCanvas> self(this);
    leagueUnlockBox->OnClose.push_back([self] {
        if (self) {
            self->OnUnlockBoxClose();
        }
    });
}

std::string StartCanvas::bestPositionTextFor(int position) {
    return "Best: " + ordinal(position);
}

const LeagueInfo& StartCanvas::currentLeague() const {
    // Relies on at least one league: an empty list would give -1, and the clamp below would have
    // crossed bounds.
    const int last = static_cast<int>(leagueInfoList.size()) - 1;
    return leagueInfoList[static_cast<std::size_t>(std::clamp(selectedLeague(), 0, last))];
}

int StartCanvas::highestSelectableLeague() const {
    // Once every league is won, tournamentIndex equals the list size, so it is cut back to the
    // last league: with 4 leagues, index 4 gives 3.
    return std::min(record().tournamentIndex, static_cast<int>(leagueInfoList.size()) - 1);
}

void StartCanvas::selectHighestUnlockedLeague() {
    selectedLeague() = std::clamp(record().tournamentIndex, 0, static_cast<int>(leagueInfoList.size()) - 1);
}

void StartCanvas::show() {
    if (showCanvas) {
        showCanvas(canvasGroup, true, false);
    } else {
        // Without the in-race display (tests, tools) the screen shows its own panel.
        canvasGroup->gameObject().setActive(true);
        canvasGroup->alpha = 1;
        canvasGroup->interactable = true;
        canvasGroup->blocksRaycasts = true;
    }
    // Comes before the selection and the unlock, since both work from tournamentIndex. The record
    // is saved only when something was corrected.
    if (const std::string correction =
            RecordValues::clampTournamentIndex(record(), static_cast<int>(leagueInfoList.size()));
        !correction.empty()) {
        engine::Log::warning(fmt::format("The player record held a value out of range: {}.", correction));
        PersistableStateController::Instance()->Save();
    }
    // Selecting before the unlock keeps the league just won on the panel behind the box. With
    // tournamentIndex 0 and a best of 1, league 0 is selected, the index becomes 1, and the panel
    // shows league 0 with a best of 1 until OnUnlockBoxClose() moves on to league 1.
    selectHighestUnlockedLeague();
    // Must precede the unlock step, which may open this box.
    leagueUnlockBox->gameObject().setActive(false);
    unlockNewLeagueIfPossible();

    // Read after the unlock, so the first win already switches to the league panel.
    const bool onlyFirstLeague = record().tournamentIndex == 0;
    bestPositionText->gameObject().setActive(onlyFirstLeague);
    leaguePivot->setActive(!onlyFirstLeague);
    updateLeaguePivot();
}

void StartCanvas::unlockNewLeagueIfPossible() {
    auto& state = record();
    // The reset of bestPosition further down makes one win unlock one league, however often the
    // screen is shown.
    if (state.bestPosition != 1) {
        return;
    }
    // Logged before the increment, so the event carries the index of the league just won.
    EventLogger::logCustomEvent(fmt::format("leagueCompleted:{0}", state.tournamentIndex));
    RecordValues::increment(state.tournamentIndex);
    // After the last league there is no next entry to announce, but the index still moves past the
    // end.
    if (state.tournamentIndex < static_cast<int>(leagueInfoList.size())) {
        leagueUnlockBox->showBox(leagueInfoList[static_cast<std::size_t>(state.tournamentIndex)]);
    }
    state.bestPosition = START_BEST_POSITION;
    state.hasNotificationOnStart = true;
    PersistableStateController::Instance()->Save();
}

void StartCanvas::updateLeaguePivot() {
    const LeagueInfo& league = currentLeague();
    leagueIcon->sprite = league.icon;
    leagueIcon->color = league.iconColor;
    leagueIcon->transform().setLocalScale(leagueIconStartSize * league.iconSize);
    leagueTitle->text = leagueTitleText(league);

    const int index = selectedLeague();
    leagueButtonPrev->gameObject().setActive(index > 0);
    leagueButtonNext->gameObject().setActive(index < highestSelectableLeague());

    // A lower league than the highest unlocked one has been won, so its best is first place.
    const auto& state = record();
    // When all leagues are won, no selectable index equals tournamentIndex, so each league shows
    // first place and the notification below stays off.
    const int best = index == state.tournamentIndex ? state.bestPosition : 1;
    bestPositionText->text = bestPositionTextFor(best);
    leagueBestPositionText->text = bestPositionTextFor(best);

    const bool notify = index == state.tournamentIndex && state.hasNotificationOnStart;
    startNotification->setActive(notify);

    if (onLeagueThemeShown) {
        onLeagueThemeShown(league.levelTheme);
    }
}

void StartCanvas::changeLeague(int direction) {
    // The arrows only offer moves within the unlocked leagues; a direct call stays within them too.
    selectedLeague() = std::clamp(selectedLeague() + direction, 0, highestSelectableLeague());
    updateLeaguePivot();
}

void StartCanvas::OnUnlockBoxClose() {
    selectHighestUnlockedLeague();
    updateLeaguePivot();
}

} // namespace lanes
