#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "src/progression/LeagueInfo.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace lanes {

class LeagueUnlockBox;

// The start screen's league panel: the selected league with its best position, arrows to page back
// through the unlocked leagues, the new-league announcement and the start button's notification.
// The selected league itself is the game flow's currentLeagueIndex (reached through
// selectedLeagueIndex); the highest unlocked one is the player record's tournamentIndex.
class StartCanvas : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // "Best: " line shown while only the first league is unlocked.
    engine::Ref<engine::Text> bestPositionText;
    // The notification mark on the start button.
    engine::Ref<engine::GameObject> startNotification;
    // The league panel, shown once a second league is unlocked.
    engine::Ref<engine::GameObject> leaguePivot;
    engine::Ref<engine::Image> leagueIcon;
    engine::Ref<engine::Text> leagueTitle;
    engine::Ref<engine::Button> leagueButtonPrev;
    engine::Ref<engine::Button> leagueButtonNext;
    engine::Ref<engine::Text> leagueBestPositionText;
    engine::Ref<LeagueUnlockBox> leagueUnlockBox;
    // The leagues, first league first; at least one.
    std::vector<LeagueInfo> leagueInfoList;
    // The icon's local scale when the screen woke.
    engine::Vec3 leagueIconStartSize{1, 1, 1};

    // Connected by the scene builder. The selected league: the game flow's currentLeagueIndex.
    std::function<int&()> selectedLeagueIndex;
    // Shows a panel as the screens do (without it the screen shows its own panel at once).
    std::function<void(engine::Ref<engine::CanvasGroup>, bool show, bool animated)> showCanvas;
    // The selected league's level theme is shown: the track takes it.
    std::function<void(LevelTheme)> onLeagueThemeShown;

    // The selected league.
    const LeagueInfo& currentLeague() const;
    // Shows the start screen: selects the highest unlocked league, unlocks the next one after a
    // tournament win and refreshes the panel.
    void show();
    // Selects the league `direction` steps away (the arrows: -1, +1) and refreshes the panel.
    void changeLeague(int direction);
    // Selects the newly unlocked league once its announcement is closed.
    void OnUnlockBoxClose();

    // "Best: " and the ordinal of the position.
    static std::string bestPositionTextFor(int position);

    void awake() override;

private:
    int& selectedLeague() const;
    int highestSelectableLeague() const;
    void selectHighestUnlockedLeague();
    void unlockNewLeagueIfPossible();
    void updateLeaguePivot();

    mutable int ownSelectedLeague = 0;
};

} // namespace lanes
