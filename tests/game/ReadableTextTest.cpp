#include "tests/game/GameSceneFixture.h"
#include "tests/game/TextChecks.h"

#include <gmock/gmock.h>

namespace lanes {
namespace {

using testing::TextChecks;
using ReadableTextTest = testing::GameSceneFixture;

// Every text of the game's screens (start, race display, results, offers, advert, exit box, bonus
// stage) is readable whatever lies behind it: it has its dark rim, or stands on a panel that it
// stands out from.
TEST_F(ReadableTextTest, EveryTextOfTheScreensStandsOnAPanelOrHasADarkRim) {
    bootGameScene();
    EXPECT_GT(TextChecks::texts(TextChecks::Scope::Built).size(), 50u) << "the screens were built";
    EXPECT_THAT(TextChecks::unreadable(TextChecks::Scope::Built), ::testing::IsEmpty());
}

// The start screen as it first shows: every text inside its box, on the screen, clear of the others.
TEST_F(ReadableTextTest, TheStartScreensTextsStayInsideTheirBoxes) {
    bootGameScene();
    EXPECT_THAT(TextChecks::unreadable(TextChecks::Scope::Shown), ::testing::IsEmpty());
    EXPECT_THAT(TextChecks::misfits(), ::testing::IsEmpty());
}

} // namespace
} // namespace lanes
