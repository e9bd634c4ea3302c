/*
 * Checks what the start screen's league panel shows for a given player record, and how paging,
 * closing the unlock box and pressing start change it. The tests fill in the record before
 * bootGameScene, because booting is what turns a won tournament into the next league and picks the
 * league to show. After that they act on the screen or the game and compare the panel's texts,
 * arrows, notification and theme with the record. Two helpers turn panel parts into boxes so that
 * the layout can be checked for overlaps.
 */
#include "src/progression/StartCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/presentation/UiController.h"
#include "src/progression/LeagueUnlockBox.h"
#include "src/race/ThemeController.h"
#include "tests/game/GameSceneFixture.h"

namespace lanes {
namespace {

// The start screen's league panel on the shipped five leagues (Rookie, Bronze, Silver, Gold, Diamond).
class StartCanvasTest : public testing::GameSceneFixture {
protected:
    // Follows the controller's instance without a check, so the tests boot the scene before they
    // use it.
    static StartCanvas& screen() { return *UiController::instance->startCanvas; }
    // Asks for the state in the hierarchy, so a part under a hidden parent counts as hidden too.
    static bool shown(const engine::Component& component) {
        return component.gameObject().activeInHierarchy();
    }
    static bool shown(const engine::Ref<engine::GameObject>& object) { return object->activeInHierarchy(); }
};

TEST_F(StartCanvasTest, ANewPlayerSeesTheBestPositionLineWithoutTheLeaguePanel) {
    bootGameScene();
    EXPECT_TRUE(shown(*screen().bestPositionText));
    EXPECT_EQ(screen().bestPositionText->text, "Best: 1008th");
    EXPECT_FALSE(shown(screen().leaguePivot));
    EXPECT_FALSE(shown(screen().startNotification));
    EXPECT_EQ(game().currentLeagueIndex, 0);
}

TEST_F(StartCanvasTest, WinningATournamentUnlocksAndAnnouncesTheNextLeague) {
    // A best position of 1 marks the current tournament as won; the boot then moves the index from
    // 0 to 1 and starts the new league with a fresh best position, shown below as 1008th.
    record().bestPosition = 1;
    bootGameScene();
    EXPECT_TRUE(sent("leagueCompleted:0"));
    EXPECT_EQ(record().tournamentIndex, 1);
    EXPECT_EQ(record().bestPosition, GameController::START_BEST_POSITION);
    EXPECT_TRUE(record().hasNotificationOnStart);

    LeagueUnlockBox& box = *screen().leagueUnlockBox;
    ASSERT_TRUE(shown(box));
    EXPECT_EQ(box.description->text, "You can now compete in the bronze league!");
    // The panel keeps the first league until the announcement is closed.
    EXPECT_TRUE(shown(screen().leaguePivot));
    EXPECT_EQ(screen().leagueTitle->text, "Rookie League");

    // Closing the box is what moves the panel on to league 1. As that is the highest unlocked
    // league, there is an arrow back to league 0 but none forward.
    box.closeBox();
    EXPECT_EQ(game().currentLeagueIndex, 1);
    EXPECT_EQ(screen().leagueTitle->text, "Bronze League");
    EXPECT_EQ(screen().leagueBestPositionText->text, "Best: 1008th");
    EXPECT_TRUE(shown(screen().startNotification));
    EXPECT_TRUE(shown(*screen().leagueButtonPrev));
    EXPECT_FALSE(shown(*screen().leagueButtonNext));
    EXPECT_EQ(ThemeController::instance->currentTheme, LevelTheme::WaterLevel);
}

TEST_F(StartCanvasTest, PagingBackShowsTheWonLeagueAsFirstPlaceWithoutTheNotification) {
    record().tournamentIndex = 1;
    record().hasNotificationOnStart = true;
    bootGameScene();
    screen().changeLeague(-1);
    EXPECT_EQ(screen().leagueTitle->text, "Rookie League");
    // League 0 lies below the tournament index of 1, so it counts as won and shows first place;
    // the record's best position belongs to league 1.
    EXPECT_EQ(screen().leagueBestPositionText->text, "Best: 1st");
    EXPECT_FALSE(shown(screen().startNotification));
    EXPECT_FALSE(shown(*screen().leagueButtonPrev));
    EXPECT_TRUE(shown(*screen().leagueButtonNext));
    EXPECT_EQ(ThemeController::instance->currentTheme, LevelTheme::FlyingPlatforms);

    // Starting from a lower league keeps the notification for the highest one.
    game().startButtonPressed();
    EXPECT_TRUE(record().hasNotificationOnStart);
}

// The corners' box of a part of the panel, in the canvas's world units.
std::pair<engine::Vec2, engine::Vec2> boxOf(const engine::Component& part) {
    // World corners let parts with different parents and scales be compared in one space. The cast
    // to a reference throws if the part has no RectTransform, which fails the test.
    const auto corners = dynamic_cast<const engine::RectTransform&>(part.transform()).getWorldCorners();
    engine::Vec2 low(corners[0]);
    engine::Vec2 high(corners[0]);
    for (const engine::Vec3& corner : corners) {
        low = glm::min(low, engine::Vec2(corner));
        high = glm::max(high, engine::Vec2(corner));
    }
    return {low, high};
}

bool overlap(const engine::Component& a, const engine::Component& b) {
    const auto [aLow, aHigh] = boxOf(a);
    const auto [bLow, bHigh] = boxOf(b);
    // The comparisons are strict, so boxes that merely touch do not overlap: spans 0 to 10 and 10
    // to 20 fail on 10 < 10.
    return aLow.x < bHigh.x && bLow.x < aHigh.x && aLow.y < bHigh.y && bLow.y < aHigh.y;
}

TEST_F(StartCanvasTest, EveryLeagueHasABadgeOfItsOwnColourBesideItsNameAndBestWithNothingOverlapping) {
    // Index 4 unlocks all five leagues and starts on the last, so paging back visits every one.
    record().tournamentIndex = 4;
    bootGameScene();
    std::vector<engine::Color> colours;
    // The loop counts down in step with changeLeague(-1) at its end; the assertion stops the test
    // if the panel falls out of step.
    for (int league = 4; league >= 0; --league) {
        ASSERT_EQ(game().currentLeagueIndex, league);
        const engine::Image& icon = *screen().leagueIcon;
        EXPECT_FALSE(icon.sprite.empty());
        EXPECT_NE(icon.color, engine::Color::white())
            << screen().leagueTitle->text << ": a blank white badge";
        for (const engine::Color& other : colours) {
            EXPECT_NE(icon.color, other) << screen().leagueTitle->text << " shares its badge's colour";
        }
        // The colour is stored by value, because the same icon is read again for the next league.
        colours.push_back(icon.color);
        // The badge (at the league's size), the texts and the arrows each have their own place.
        std::vector<const engine::Component*> parts{&icon, screen().leagueTitle.get(),
                                                    screen().leagueBestPositionText.get()};
        for (const engine::Button* arrow :
             {screen().leagueButtonPrev.get(), screen().leagueButtonNext.get()}) {
            // A hidden arrow takes up no place, so it is left out of the overlap check.
            if (shown(*arrow)) {
                parts.push_back(arrow);
            }
        }
        // Starting j at i + 1 compares each pair once and no part with itself: five parts give 10
        // pairs.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                EXPECT_FALSE(overlap(*parts[i], *parts[j]))
                    << screen().leagueTitle->text << ": " << parts[i]->gameObject().name() << " over "
                    << parts[j]->gameObject().name();
            }
        }
        screen().changeLeague(-1);
    }
}

TEST_F(StartCanvasTest, StartingInTheHighestLeagueClearsTheNotification) {
    record().tournamentIndex = 2;
    record().hasNotificationOnStart = true;
    bootGameScene();
    EXPECT_EQ(ThemeController::instance->currentTheme, LevelTheme::SwampLevel);
    game().startButtonPressed();
    // League 2 is the highest unlocked here, so starting in it clears the flag that a start from a
    // lower league keeps.
    EXPECT_FALSE(record().hasNotificationOnStart);
}

TEST_F(StartCanvasTest, AfterTheLastLeagueIsWonTheLastLeagueIsSelectedWithFirstPlace) {
    record().tournamentIndex = 4;
    record().bestPosition = 1;
    bootGameScene();
    // The index goes one past the last league, 4 to 5, so the selection has to stay at 4. League 4
    // now lies below the index and shows first place, there is no further league to announce, and
    // the selected league no longer counts as the highest unlocked one.
    EXPECT_EQ(record().tournamentIndex, 5);
    EXPECT_FALSE(shown(*screen().leagueUnlockBox));
    EXPECT_EQ(game().currentLeagueIndex, 4);
    EXPECT_EQ(screen().leagueTitle->text, "Diamond League");
    EXPECT_EQ(screen().leagueBestPositionText->text, "Best: 1st");
    EXPECT_FALSE(shown(screen().startNotification));
    EXPECT_FALSE(game().isOnHighestUnlockedLeague());
}

} // namespace
} // namespace lanes
