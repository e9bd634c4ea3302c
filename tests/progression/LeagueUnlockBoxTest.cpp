/*
 * Builds a LeagueUnlockBox by hand, with two texts and an image as children, and checks what it
 * shows and what closing it does. showBox fills the widgets from a LeagueInfo and activates the
 * box; closeBox hides it and runs the OnClose handlers.
 */
#include "src/progression/LeagueUnlockBox.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/progression/LeagueInfo.h"
#include "tests/progression/ProgressionFixture.h"

namespace lanes {
namespace {

class LeagueUnlockBoxTest : public testing::ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        auto& root = engine::RectTransform::create("LeagueUnlockBox", nullptr);
        box = &root.gameObject().addComponent<LeagueUnlockBox>();
        box->description =
            &engine::RectTransform::create("Description", &root).gameObject().addComponent<engine::Text>();
        box->leagueTitle =
            &engine::RectTransform::create("Title", &root).gameObject().addComponent<engine::Text>();
        box->leagueIcon =
            &engine::RectTransform::create("Icon", &root).gameObject().addComponent<engine::Image>();
        // The box starts hidden, so an active box later in a test can only be the work of showBox.
        root.gameObject().setActive(false);
    }

    LeagueUnlockBox* box = nullptr;
};

TEST_F(LeagueUnlockBoxTest, AnnouncesTheLeagueWithItsTitleInLowerCaseInTheDescription) {
    LeagueInfo silver;
    // The same title is used in two forms: "Silver" becomes "silver" inside the sentence but keeps
    // its capital in "Silver League".
    silver.title = "Silver";
    silver.icon = "league_silver";
    box->showBox(silver);
    EXPECT_TRUE(box->gameObject().activeSelf());
    EXPECT_EQ(box->description->text, "You can now compete in the silver league!");
    EXPECT_EQ(box->leagueTitle->text, "Silver League");
    EXPECT_EQ(box->leagueIcon->sprite, "league_silver");
}

TEST_F(LeagueUnlockBoxTest, ClosingHidesTheBoxAndCallsEveryHandlerInOrder) {
    std::vector<int> calls;
    box->OnClose.push_back([&] { calls.push_back(1); });
    box->OnClose.push_back([&] { calls.push_back(2); });
    // A default LeagueInfo will do, as this test looks only at closing. The handlers add 1 and 2,
    // so the list also shows that they ran once each and in the order they were added.
    box->showBox(LeagueInfo{});
    box->closeBox();
    EXPECT_FALSE(box->gameObject().activeSelf());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

} // namespace
} // namespace lanes
