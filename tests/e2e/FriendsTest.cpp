// Play with friends: the real game hosts a room in its own process, and a bot client races the
// player through that server on loopback; the player plays through the start screen's panel and
// the race scene with the keyboard, as a person does.
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "src/app/FriendsPlay.h"
#include "src/app/RemoteRaceBot.h"
#include "src/game/GameController.h"
#include "src/net/ServerWords.h"
#include "src/presentation/LobbyPanel.h"
#include "src/progression/PersistableStateController.h"
#include "src/race/Character.h"
#include "src/race/PlatformWall.h"
#include "src/words/CategoryController.h"
#include "src/words/DatabaseController.h"
#include "tests/e2e/HeadlessGame.h"

#include <chrono>
#include <memory>
#include <set>
#include <thread>

namespace lanes::testing {
namespace {

// The bot's vocabulary, handed to RemoteRaceBot as a callback. It asks the game's own loaded
// database for the entries of the category that start with the letter, so the bot answers from the
// same words the player can use. With no database up, or a lookup that yields no value, the list
// is empty.
std::vector<std::string> wordsOf(const RaceCategory& category, char letter) {
    std::vector<std::string> known;
    if (DatabaseController::instance) {
        const auto entries = DatabaseController::instance->getAllCategoryEntries(
            Category{category.id, category.title, {}, {}}, letter);
        for (const CategoryEntry& entry : entries.value_or(std::vector<CategoryEntry>{})) {
            known.push_back(entry.Entry);
        }
    }
    return known;
}

// Counts the members whose seat number is below COMPUTER_SEATS; seats from that number up are left
// out. The tests wait for 2: the room's host and one guest.
std::size_t people(const RoomSession& session) {
    std::size_t count = 0;
    for (const RoomMember& member : session.members()) {
        count += member.seat < RoomMember::COMPUTER_SEATS ? 1 : 0;
    }
    return count;
}

// Fixture for two arrangements: the game under test hosts and a bot joins over loopback, or a
// second RoomSession hosts and the game under test joins it. The bot and the second server live in
// this process and move on only when a frame observer ticks them, so they stand still unless the
// driver is running frames. The options set here must be in place before a room is hosted or
// joined.
class FriendsGame : public HeadlessGame {
protected:
    void SetUp() override {
        FriendsPlay::reset();
        FriendsPlay::Options& options = FriendsPlay::options();
        // Port 0 lets the system pick a free port, so test runs side by side do not collide; the
        // tests read the real number from port().
        options.hostPort = 0;
        options.session.loopbackOnly = true;
        options.session.timeoutMillis = 1500;
        // Two walls of the letter B, which every category of the race fixture has.
        options.hostServices = [] {
            Room::Services services = ServerWords::services(2);
            // The letter is fixed to B while the categories stay random, so the tests know what
            // each answer must begin with but take the category from the wall itself.
            services.planRace = [] {
                return RacePlan{'B', CategoryController::getRandomCategories('B', 2, 60, 100)};
            };
            services.pace.computerWaitMin = 2;
            services.pace.computerWaitMax = 4;
            return services;
        };
    }
    // The bot was built on *botLine, so it goes before the line. The base class comes last because
    // it ends the session, and with it the driver whose observers captured this fixture; until
    // then they find `bot` and `other` null and do nothing.
    void TearDown() override {
        other.reset();
        bot.reset();
        botLine.reset();
        FriendsPlay::reset();
        HeadlessGame::TearDown();
    }

    LobbyPanel& lobby() const { return *FriendsPlay::instance->lobby; }
    // Null while the game is in no room, as after a refused join or a lost server. The tests ask
    // for it anew each time, since the session can be dropped between two frames.
    RoomSession* room() const { return FriendsPlay::session().get(); }
    // Can be used as a wait condition across a scene change: while FriendsPlay or its panel does
    // not exist the answer is plainly false, where lobby() alone would go through a null pointer.
    bool onPage(LobbyPanel::Page page) const {
        return FriendsPlay::instance && FriendsPlay::instance->lobby && lobby().page() == page;
    }

    // Opens the panel from the start screen.
    void openPanel() {
        ASSERT_TRUE(driver().runUntil([] { return GameDriver::isClickable("PlayWithFriendsButton"); }, 10));
        driver().clickButton("PlayWithFriendsButton");
        ASSERT_TRUE(driver().runUntil([this] { return onPage(LobbyPanel::Page::Choose); }, 5));
    }
    // Opens the panel and hosts a room.
    void hostARoom() {
        openPanel();
        driver().clickButton("HostButton");
        ASSERT_TRUE(
            driver().runUntil([this] { return room() && room()->stage() == RoomSession::Stage::Lobby; }, 10));
    }

    // A bot that joins the hosted room, marks itself ready and races; ticked after every frame.
    void addBot() {
        // The line must be connected to the hosted port before the bot is built on it. The room
        // has to exist already, as both its port and its code are read here.
        botLine = std::make_unique<NetClient>();
        ASSERT_TRUE(botLine->connect("127.0.0.1", room()->port()));
        bot = std::make_unique<RemoteRaceBot>(*botLine, room()->roomCode(), "Bo",
                                              BotProfile::forSkill(BotSkill::Expert), 7, wordsOf);
        // One observer does for the whole fixture, because it looks up `bot` on each frame.
        // Registering a second one would tick the bot twice a frame and make it race at double
        // speed.
        if (!observing) {
            observing = true;
            driver().addFrameObserver([this] {
                if (bot) {
                    bot->tick(1.0f / 60);
                }
            });
        }
    }

    // Another game's server on this machine with a room of its own, ticked after every frame
    // while `otherServerUp`.
    void hostAnotherGamesRoom() {
        // Uses the same services and session options as the game under test, so this server also
        // plans two-wall races of the letter B and listens on loopback.
        other = RoomSession::host(0, "Ada", 0, FriendsPlay::options().hostServices(),
                                  FriendsPlay::options().session);
        driver().addFrameObserver([this] {
            // Clearing `otherServerUp` leaves the session object alive but no longer ticked, so
            // the player's game meets silence and not a goodbye, which is what leave() would give.
            if (other && otherServerUp) {
                other->tick(1.0f / 60);
            }
        });
        ASSERT_TRUE(driver().runUntil([this] { return other->stage() == RoomSession::Stage::Lobby; }, 10));
    }
    // The player's game joins that room by its address and code.
    void joinAnotherGamesRoom() {
        // Goes straight to FriendsPlay and skips the form, which another test types into. The wait
        // looks at the host's side, so on return the server itself has counted the player.
        FriendsPlay::instance->join("127.0.0.1:" + std::to_string(other->port()), other->roomCode());
        ASSERT_TRUE(driver().runUntil([this] { return people(*other) == 2; }, 10));
    }

    std::unique_ptr<NetClient> botLine;
    std::unique_ptr<RemoteRaceBot> bot;
    bool observing = false;
    std::unique_ptr<RoomSession> other;
    bool otherServerUp = true;
};

TEST_F(FriendsGame, TheHostRacesABotThroughItsOwnServerAndGoesBackToTheLobbyWithTheRecordUntouched) {
    boot();
    // A copy, although PersistableState() gives access to the live record: a reference would
    // change along with it, and the comparisons at the end would always hold.
    const PersistableState before = PersistableStateController::Instance()->PersistableState();
    hostARoom();
    EXPECT_EQ(room()->roomCode().size(), 8u);
    addBot();
    // The head count is asked first, so readiness is judged only once the bot is in the room.
    ASSERT_TRUE(driver().runUntil([this] { return people(*room()) == 2 && room()->everyoneReady(); }, 20));
    ASSERT_TRUE(driver().runUntil([] { return GameDriver::isClickable("StartRaceButton"); }, 5))
        << "the host may start once everyone is ready";
    driver().pressKey(engine::KeyCode::Return);
    ASSERT_TRUE(driver().runUntil([] { return FriendsPlay::instance->racing(); }, 10));

    // Two people race the last two rounds of the game's tournament: four lanes and then the final.
    ASSERT_EQ(room()->race().rounds, 2);
    // The race scene: the server's lanes, the player's in its lane, the bot's name on its racer.
    EXPECT_EQ(game().characters.size(), 4u);
    EXPECT_EQ(game().characters.size(), room()->race().racers.size());
    // Compares the objects themselves: the character that the game controls must be the very racer
    // that the race driver moves in the lane the server gave, not just one that looks like it.
    EXPECT_EQ(game().playerCharacter.get(),
              FriendsPlay::instance->raceDriver().racer(room()->race().yourLane));
    std::set<std::string> names;
    for (const auto& racer : game().characters) {
        names.insert(racer->nameText ? racer->nameText->text : "");
    }
    EXPECT_TRUE(names.count("Bo")) << "the bot races under its own name";

    // A wrong answer first: the server's verdict shakes the field with its reason; then right ones.
    ASSERT_TRUE(runToNextWall(60));
    PlatformWall* first = playerWall();
    // Begins with the race's letter B, so the starting letter is not what is wrong with it.
    answer("Bzzzzzz");
    ASSERT_TRUE(driver().runUntil(
        [first] { return first->rejectionText && first->rejectionText->gameObject().activeSelf(); }, 5));
    EXPECT_EQ(playerWall(), first) << "a wrong answer keeps the wall closed";
    answer(rightAnswerFor(*first));
    // The verdict comes back from the server some frames after Return, so the test waits for the
    // wall to change. From here on `first` is only compared and no longer read, since the wall
    // behind it may be gone.
    ASSERT_TRUE(driver().runUntil([this, first] { return playerWall() != first; }, 5));
    EXPECT_FALSE(game().wordsTyped.empty()) << "the accepted word counts as the server stored it";
    ASSERT_TRUE(runToNextWall(60));
    answer(rightAnswerFor(*playerWall()));

    // The page comes up for the round as a whole, so the long wait also covers racers slower than
    // the player.
    ASSERT_TRUE(driver().runUntil([this] { return onPage(LobbyPanel::Page::Result); }, 90));
    EXPECT_EQ(room()->result().size(), 4u);
    EXPECT_EQ(lobby().resultTitle->text, "Round 1 of 2");
    EXPECT_GT(player().finalPosition, 0);

    // The final follows by itself in the same scene; the player races it or, put out, watches it.
    ASSERT_TRUE(driver().runUntil(
        [this] {
            return room()->racesStarted() == 2 && FriendsPlay::instance->racing() &&
                   !onPage(LobbyPanel::Page::Result);
        },
        15));
    // Five racers where the first round had four: if the old ones had stayed in the scene, the
    // count would be nine.
    EXPECT_EQ(game().characters.size(), 5u);
    // The lane is checked first, so a player who was put out does not wait up to 60 seconds for a
    // wall. For a player in the race the loop ends when runToNextWall returns false, at the finish
    // or on a timeout.
    while (room()->race().yourLane != RaceStartedMessage::NO_LANE && runToNextWall(60)) {
        answer(rightAnswerFor(*playerWall()));
    }
    ASSERT_TRUE(driver().runUntil([this] { return room()->tournamentResult().has_value(); }, 120));
    ASSERT_TRUE(driver().runUntil([this] { return onPage(LobbyPanel::Page::Result); }, 2));
    EXPECT_EQ(lobby().resultTitle->text, "Tournament");
    EXPECT_EQ(bot->result(), room()->result()) << "both ends saw the server's finishing order of the final";
    // Two standings against five racers in the final: the tournament table counts the people and
    // leaves out the computers.
    EXPECT_EQ(room()->tournamentResult()->standings.size(), 2u);

    // After the result the scene comes up again with the lobby of the same room.
    const std::string code = room()->roomCode();
    // A missing instance counts as well, because the scene is loaded again and FriendsPlay goes
    // away with the old one. The 3 seconds are slack on top of the time the result stays up.
    ASSERT_TRUE(
        driver().runUntil([this] { return !FriendsPlay::instance || !FriendsPlay::instance->racing(); },
                          FriendsPlay::RESULT_SECONDS + 3));
    ASSERT_TRUE(driver().runUntil([this] { return onPage(LobbyPanel::Page::Lobby); }, 5));
    EXPECT_EQ(room()->roomCode(), code);

    const PersistableState after = PersistableStateController::Instance()->PersistableState();
    EXPECT_EQ(after.roundsStarted, before.roundsStarted);
    EXPECT_EQ(after.wallsCompleted, before.wallsCompleted);
    EXPECT_EQ(after.diamonds, before.diamonds);
}

TEST_F(FriendsGame, ATypedJoinToAnUnknownRoomIsRefusedOnThePanelAndEscapeGoesBack) {
    boot();
    // Another game's server on this machine, with a room of its own.
    ASSERT_NO_FATAL_FAILURE(hostAnotherGamesRoom());

    openPanel();
    driver().clickButton("JoinButton");
    ASSERT_TRUE(driver().runUntil([this] { return onPage(LobbyPanel::Page::Join); }, 2));
    // The address field has the keyboard; a tap on the code field moves it there.
    driver().typeText("127.0.0.1:" + std::to_string(other->port()));
    // Typed text is queued and takes effect over later frames. The address must have landed before
    // the tap moves the keyboard, or its last characters could end up in the code field.
    ASSERT_TRUE(driver().runUntilInputApplied());
    // An input field is not a button, so it is tapped at its place on the screen. The cast is
    // unchecked and relies on a field of the panel having a RectTransform.
    driver().press(
        GameDriver::screenCenter(static_cast<const engine::RectTransform&>(lobby().codeField->transform())));
    ASSERT_TRUE(driver().runUntilInputApplied());
    // Eight characters, as long as a real room code, so the length is not what gets it refused.
    driver().typeText("NOSUCHRM");
    driver().pressKey(engine::KeyCode::Return);
    ASSERT_TRUE(driver().runUntil(
        [this] { return lobby().notice && lobby().notice->text == "There is no room with that code"; }, 10));
    EXPECT_TRUE(onPage(LobbyPanel::Page::Join)) << "a refusal leaves the form up to try again";
    EXPECT_EQ(room(), nullptr);

    // The right code, typed again, gets in.
    lobby().codeField->setText("");
    driver().press(
        GameDriver::screenCenter(static_cast<const engine::RectTransform&>(lobby().codeField->transform())));
    ASSERT_TRUE(driver().runUntilInputApplied());
    driver().typeText(other->roomCode());
    driver().pressKey(engine::KeyCode::Return);
    ASSERT_TRUE(driver().runUntil([this] { return onPage(LobbyPanel::Page::Lobby); }, 10));
    ASSERT_TRUE(driver().runUntil([this] { return people(*other) == 2; }, 10));
    // Row 0 is the host, Ada, and row 1 the player, marked as "you" because this is the player's
    // own panel.
    EXPECT_EQ(lobby().rows[1].name->text, "Player (you)");
    EXPECT_EQ(lobby().rows[0].mark->text, "Host");

    // The host leaves: the room closes and the start screen says why.
    other->leave();
    ASSERT_TRUE(driver().runUntil([this] { return onPage(LobbyPanel::Page::Hidden); }, 10));
    EXPECT_TRUE(lobby().banner->activeSelf());
    EXPECT_EQ(lobby().bannerText->text, "The host left: the room is closed");
    EXPECT_TRUE(GameDriver::isClickable("StartButton")) << "the start screen is back";
}

TEST_F(FriendsGame, EscapeStepsBackFromTheFormToTheChoiceAndToTheStartScreen) {
    boot();
    openPanel();
    driver().clickButton("JoinButton");
    ASSERT_TRUE(driver().runUntil([this] { return onPage(LobbyPanel::Page::Join); }, 2));
    // Each press takes the panel back one page, from Join to Choose to Hidden. Waiting in between
    // makes sure the second Escape acts on the Choose page.
    driver().pressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(driver().runUntil([this] { return onPage(LobbyPanel::Page::Choose); }, 2));
    driver().pressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(driver().runUntil([this] { return onPage(LobbyPanel::Page::Hidden); }, 2));
    EXPECT_TRUE(driver().runUntil([] { return GameDriver::isClickable("StartButton"); }, 2));
}

TEST_F(FriendsGame, AServerThatDiesMidRaceIsSaidPlainlyAndTheStartScreenComesBack) {
    boot();
    const PersistableState before = PersistableStateController::Instance()->PersistableState();
    // An ASSERT inside a helper returns from that helper alone; this wrapper makes its failure end
    // the test too, before `other` is used.
    ASSERT_NO_FATAL_FAILURE(hostAnotherGamesRoom());
    ASSERT_NO_FATAL_FAILURE(joinAnotherGamesRoom());
    other->startRace();
    ASSERT_TRUE(driver().runUntil([] { return FriendsPlay::instance->racing(); }, 10));
    ASSERT_TRUE(runToNextWall(60));
    // The host's game stops dead: its server says nothing more.
    otherServerUp = false;
    ASSERT_TRUE(driver().runUntil(
        [this] {
            // Adds at least 2 ms of real time to each check, which matters to a timeout that is
            // measured on the wall clock and not in frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return FriendsPlay::instance && !FriendsPlay::instance->racing() &&
                   onPage(LobbyPanel::Page::Hidden) && lobby().banner->activeSelf();
        },
        30));
    EXPECT_EQ(lobby().bannerText->text, "Connection lost");
    EXPECT_EQ(room(), nullptr);
    EXPECT_TRUE(driver().runUntil([] { return GameDriver::isClickable("StartButton"); }, 5));
    const PersistableState after = PersistableStateController::Instance()->PersistableState();
    EXPECT_EQ(after.roundsStarted, before.roundsStarted);
    EXPECT_EQ(after.wallsCompleted, before.wallsCompleted);
    EXPECT_EQ(after.bestPosition, before.bestPosition);
}

TEST_F(FriendsGame, ALineLostMidRaceIsTakenBackAndThePlayerStandsAtItsWallAgain) {
    boot();
    ASSERT_NO_FATAL_FAILURE(hostAnotherGamesRoom());
    ASSERT_NO_FATAL_FAILURE(joinAnotherGamesRoom());
    other->startRace();
    ASSERT_TRUE(driver().runUntil([] { return FriendsPlay::instance->racing(); }, 10));
    ASSERT_TRUE(runToNextWall(60));
    // The number is kept and not the pointer, because the race is built again after the line
    // returns and its walls are then new objects.
    const int wall = playerWall()->wallNumber;

    // Cuts the player's line alone; the other server is still ticked and can give the place back.
    room()->dropConnection();
    // The wait for the loss must come before the wait for the recovery: right after the drop
    // reconnecting() may still be false, and the second wait would then pass before anything had
    // happened.
    ASSERT_TRUE(driver().runUntil([this] { return room() && room()->reconnecting(); }, 5));
    EXPECT_EQ(lobby().bannerText->text, "Connection lost: taking your place back...");
    ASSERT_TRUE(driver().runUntil([this] { return room() && !room()->reconnecting(); }, 10));
    ASSERT_EQ(room()->stage(), RoomSession::Stage::Racing) << room()->notice();
    // The race is built again from the round's start and the snapshots: the player at its wall.
    ASSERT_TRUE(driver().runUntil([this] { return playerWall() != nullptr; }, 5));
    EXPECT_EQ(playerWall()->wallNumber, wall);
    PlatformWall* standing = playerWall();
    answer(rightAnswerFor(*standing));
    EXPECT_TRUE(driver().runUntil([this, standing] { return playerWall() != standing; }, 5))
        << "the server took the answer of the rejoined player";
}

TEST_F(FriendsGame, TheSkipOfARoomsRaceIsTheServersOneSkipAndSpendsNoBoosterOfTheRecord) {
    boot();
    // Three boosters in the record against one skip in the room, so the badge's "1" can only be
    // the room's number, and the 3 left at the end shows that the record was not charged.
    PersistableStateController::Instance()->PersistableState().skipBoostersAmount = 3;
    ASSERT_NO_FATAL_FAILURE(hostAnotherGamesRoom());
    ASSERT_NO_FATAL_FAILURE(joinAnotherGamesRoom());
    other->startRace();
    ASSERT_TRUE(driver().runUntil([] { return FriendsPlay::instance->racing(); }, 10));

    ASSERT_TRUE(runToNextWall(60));
    PlatformWall* first = playerWall();
    ASSERT_TRUE(driver().runUntil([] { return GameDriver::isClickable("BoosterButton"); }, 10));
    // The badge hangs beside the button and not under it, so the search goes up to the shared
    // parent and down again.
    EXPECT_EQ(engine::UiAutomation::findButton("BoosterButton")
                  ->transform()
                  .parent()
                  ->find("AmountBadge/AmountText")
                  ->gameObject()
                  .getComponent<engine::Text>()
                  ->text,
              "1")
        << "the offer counts the room's skips, not the record's boosters";
    driver().clickButton("BoosterButton");
    ASSERT_TRUE(driver().runUntil([this, first] { return playerWall() != first; }, 5))
        << "the server opened it";
    EXPECT_EQ(PersistableStateController::Instance()->PersistableState().skipBoostersAmount, 3);

    ASSERT_TRUE(runToNextWall(60));
    // The first offer took some frames to appear, so the test lets 2 seconds go by before it takes
    // a missing button as proof that none is coming.
    driver().runFor(2);
    EXPECT_FALSE(GameDriver::isClickable("BoosterButton"))
        << "one skip a race: none is offered at the next wall";
    EXPECT_FALSE(GameDriver::isClickable("VideoButton"));
}

} // namespace
} // namespace lanes::testing
