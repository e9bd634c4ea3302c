// A person's side of a room, hosting or joining, through a real server on loopback in this process.
#include "src/net/RoomSession.h"

#include "engine/core/Log.h"
#include "src/app/RemoteRaceBot.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace lanes;

namespace {

// Game time handed to a session per tick. A frame really sleeps for only about 300 microseconds,
// so game time runs much faster than the clock on the wall.
constexpr float FRAME = 1.0f / 60;

Room::Services testServices() {
    Room::Services services;
    // The plan is fixed, so the tests know the answers in advance: wall 1 asks for category 1 and
    // wall 2 for category 2.
    services.planRace = [] {
        return RacePlan{'B', {Category{1, "Fruits", {}, {}}, Category{2, "Animals", {}, {}}}};
    };
    // Compares with capitals although the tests submit "banana" and "bear", so the text has been
    // raised by the time it gets here. The spelling returned, such as "Banana", is what the
    // verdict message carries.
    services.validate = [](const Category& category, const std::string& answer) {
        if (category.Id == 1 && answer == "BANANA") {
            return std::string("Banana");
        }
        return category.Id == 2 && answer == "BEAR" ? std::string("Bear") : std::string();
    };
    services.computerName = [] { return std::string("Rick"); };
    services.skinCount = 10;
    // Short waits at the walls let the computer racers finish within the frames that runUntil
    // allows.
    services.pace.computerWaitMin = 1;
    services.pace.computerWaitMax = 2;
    return services;
}

// The people in the room; the computer racers that fill the other lanes come after them.
std::vector<RoomMember> people(const RoomSession& session) {
    std::vector<RoomMember> found;
    for (const RoomMember& member : session.members()) {
        // Seats from COMPUTER_SEATS upwards belong to computer racers. Without this filter the
        // counts the tests wait for would include them.
        if (member.seat < RoomMember::COMPUTER_SEATS) {
            found.push_back(member);
        }
    }
    return found;
}

RoomSession::Settings quickSettings() {
    RoomSession::Settings settings;
    settings.loopbackOnly = true;
    // Short enough for a silent server to be given up within a test, in real milliseconds and not
    // in game time.
    settings.timeoutMillis = 400;
    return settings;
}

// Holds one hosting session and any number of friends, all ticked from the test's own thread.
// Nothing moves between them unless frame runs, so a test acts, then waits with runUntil for the
// effect. The host is created together with the fixture, and friends, being declared after it, are
// destroyed first.
struct RoomSessionTest : ::testing::Test {
    void SetUp() override {
        engine::Log::setSink([](const engine::LogEntry&) {});
    }
    // Takes the silencing sink off again so that it does not outlast the test.
    void TearDown() override { engine::Log::setSink({}); }

    std::unique_ptr<RoomSession> host = RoomSession::host(0, "Ada", 0, testServices(), quickSettings());
    std::vector<std::unique_ptr<RoomSession>> friends;

    // Only begins the join: the friend reaches the lobby or is refused in later frames. The
    // returned reference stays good when more friends are added, because the vector moves the
    // pointers and not the sessions.
    RoomSession& join(const std::string& code, const std::string& name, std::uint8_t skin = 3) {
        return *friends.emplace_back(
            RoomSession::join("127.0.0.1", host->port(), code, name, skin, quickSettings()));
    }

    // One frame of every session; the short sleep lets the loopback deliver in real time.
    void frame() {
        // Some tests destroy the host or move it away and then keep running frames for the
        // friends.
        if (host) {
            host->tick(FRAME);
        }
        for (auto& session : friends) {
            session->tick(FRAME);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // Looks at the condition before each frame and once more after the last, so an effect of the
    // final frame still counts. The default of 3600 frames is 60 seconds of game time but little
    // more than one second of real sleeping.
    template <typename Done> bool runUntil(Done done, int frames = 60 * 60) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            frame();
        }
        return done();
    }
    void openRoom() {
        // The host too needs frames before it stands in its lobby. Tests call this first because a
        // friend cannot join without the room code.
        ASSERT_TRUE(runUntil([&] { return host->stage() == RoomSession::Stage::Lobby; }));
        ASSERT_EQ(host->roomCode().size(), 8u);
    }
};

TEST_F(RoomSessionTest, AFriendJoinsTheHostedRoomAndBothSeeEveryoneWithTheirReadyMarks) {
    openRoom();
    EXPECT_TRUE(host->hosting());
    // Takes what follows the last colon, so an address ending in ":7777" gives "7777".
    EXPECT_EQ(host->hostAddress().substr(host->hostAddress().rfind(':') + 1), std::to_string(host->port()));
    RoomSession& bo = join(host->roomCode(), "Bo");
    // Waits for both sides, as the two sessions may learn of the newcomer in different frames.
    ASSERT_TRUE(runUntil([&] { return people(bo).size() == 2 && people(*host).size() == 2; }));
    EXPECT_EQ(bo.stage(), RoomSession::Stage::Lobby);
    EXPECT_FALSE(bo.hosting());
    // Both seats are optional and must be present before the next line dereferences them.
    ASSERT_TRUE(bo.hostSeat() && host->ownSeat());
    EXPECT_EQ(*bo.hostSeat(), *host->ownSeat());
    EXPECT_EQ(host->members()[0].name, "Ada");
    EXPECT_TRUE(host->members()[0].ready) << "the host is ready by opening the room";
    EXPECT_TRUE(host->members()[0].host);
    EXPECT_EQ(host->members()[1].name, "Bo");
    EXPECT_EQ(host->members()[1].skin, 3) << "each person's skin goes to everyone";
    EXPECT_EQ(bo.rejoinToken().size(), 32u);
    EXPECT_FALSE(host->everyoneReady());

    bo.setReady(true);
    ASSERT_TRUE(runUntil([&] { return host->everyoneReady(); }));
    bo.setReady(false);
    EXPECT_TRUE(runUntil([&] { return !host->everyoneReady(); }));
}

TEST_F(RoomSessionTest, TheHostStartsARaceThatBothSeeFromSnapshotsAndThatEndsBackInTheLobby) {
    openRoom();
    RoomSession& bo = join(host->roomCode(), "Bo");
    ASSERT_TRUE(runUntil([&] { return bo.stage() == RoomSession::Stage::Lobby; }));
    std::vector<Message> hostEvents;
    host->onRaceEvent = [&](const Message& message) { hostEvents.push_back(message); };
    bo.startRace();
    // Bo has not been marked ready, and the race starts all the same.
    host->startRace();
    ASSERT_TRUE(runUntil([&] { return bo.stage() == RoomSession::Stage::Racing; }));
    EXPECT_EQ(host->stage(), RoomSession::Stage::Racing);
    EXPECT_EQ(bo.race().letter, 'B');
    // Two people leave three of the five lanes to computer racers.
    EXPECT_EQ(bo.race().racers.size(), 5u) << "computer racers fill the empty lanes";
    EXPECT_NE(bo.race().yourLane, host->race().yourLane);
    ASSERT_TRUE(runUntil([&] { return bo.snapshots().size() >= 5; }));
    // The moment being drawn lies behind the race clock, while the clock itself keeps within 0.26
    // seconds of the newest snapshot.
    EXPECT_LT(bo.drawSeconds(), bo.raceSeconds());
    EXPECT_NEAR(bo.raceSeconds(), *bo.snapshots().newestSeconds(), 0.26f);

    // Both people answer every wall right; the computer racers wait theirs out.
    auto answerAtWalls = [](RoomSession& session, const Message& message) {
        // The event also reports other racers reaching their walls, so the lane decides whether
        // this session has to answer. Wall 1 gets "banana", which becomes "BANANA" and is accepted
        // as "Banana"; wall 2 gets "bear".
        if (const auto* reached = std::get_if<WallReachedMessage>(&message);
            reached && reached->lane == session.race().yourLane) {
            session.submitAnswer(reached->wall, reached->wall == 1 ? "banana" : "bear");
        }
    };
    // Replaces the handler set earlier, so it has to go on collecting the events itself. The
    // answer is submitted from inside the handler, which submitAnswer must therefore allow.
    host->onRaceEvent = [&](const Message& message) {
        hostEvents.push_back(message);
        answerAtWalls(*host, message);
    };
    bo.onRaceEvent = [&](const Message& message) { answerAtWalls(bo, message); };
    ASSERT_TRUE(runUntil([&] { return bo.stage() == RoomSession::Stage::Lobby && !bo.result().empty(); }));
    // Bo may have the result some frames before the host, so the host is waited for separately
    // before the two are compared.
    ASSERT_TRUE(runUntil([&] { return !host->result().empty(); }));
    EXPECT_EQ(bo.result(), host->result());
    EXPECT_EQ(bo.result().size(), 5u);
    bool accepted = false;
    for (const Message& message : hostEvents) {
        if (const auto* verdict = std::get_if<AnswerVerdictMessage>(&message)) {
            // Verdicts on other lanes are in the list as well, so lane and entry must match in the
            // same message.
            accepted |= verdict->lane == host->race().yourLane && verdict->entry == "Banana";
        }
    }
    EXPECT_TRUE(accepted) << "the host's own answer was judged by its own server";
    // The result lists lanes in finishing order, while places is indexed by lane and counts from
    // 1. With a result of 2, 0, 1, 4, 3, lane 1 stands at distance 2 and so has place 3.
    EXPECT_EQ(
        host->places()[host->race().yourLane],
        1 + std::distance(host->result().begin(),
                          std::find(host->result().begin(), host->result().end(), host->race().yourLane)));
}

TEST_F(RoomSessionTest, JoinsThatCannotBeMadeAreRefusedWithTheReasonInPlainWords) {
    openRoom();
    RoomSession& unknown = join("NOSUCHRM", "Bo");
    for (const char* name : {"B", "C", "D", "E"}) {
        join(host->roomCode(), name);
    }
    // The four friends and the host must be seated before the sixth person tries. Otherwise F
    // could take one of the five seats and another friend would be refused instead.
    ASSERT_TRUE(runUntil([&] { return people(*host).size() == 5; }));
    RoomSession& sixth = join(host->roomCode(), "F");
    auto unreachable = RoomSession::join("127.0.0.1", 1, "ABCDEFGH", "G", 0, quickSettings());
    ASSERT_TRUE(runUntil([&] {
        // This session is not among the friends, so frame does not tick it; the condition does so
        // each time it is checked.
        unreachable->tick(FRAME);
        return unknown.stage() == RoomSession::Stage::Refused &&
               sixth.stage() == RoomSession::Stage::Refused &&
               unreachable->stage() == RoomSession::Stage::Refused;
    }));
    EXPECT_EQ(unknown.notice(), "There is no room with that code");
    EXPECT_EQ(sixth.notice(), "That room is full");
    EXPECT_EQ(unreachable->notice(), "The server could not be reached");
    // The .invalid ending is reserved and never resolves. The refusal is there as soon as join
    // returns, without a single tick.
    EXPECT_EQ(RoomSession::join("no.such.host.invalid", 7777, "ABCDEFGH", "H", 0, quickSettings())->stage(),
              RoomSession::Stage::Refused);
}

TEST_F(RoomSessionTest, TheHostLeavingClosesTheRoomAndTheOthersAreToldWhy) {
    openRoom();
    RoomSession& bo = join(host->roomCode(), "Bo");
    ASSERT_TRUE(runUntil([&] { return bo.stage() == RoomSession::Stage::Lobby; }));
    // The host's own stage changes at once, without waiting for a frame. Destroying the session
    // then takes the server down as well.
    host->leave();
    EXPECT_EQ(host->stage(), RoomSession::Stage::Closed);
    EXPECT_FALSE(host->hosting());
    host.reset();
    ASSERT_TRUE(runUntil([&] { return bo.stage() == RoomSession::Stage::Closed; }));
    // Both the leaving and the shutdown can be what closes the room for Bo, so either notice is
    // accepted.
    EXPECT_TRUE(bo.notice() == "The host left: the room is closed" ||
                bo.notice() == "The server shut down: the room is closed")
        << bo.notice();
}

TEST_F(RoomSessionTest, AServerThatDiesMidRaceIsSaidToBeLost) {
    openRoom();
    RoomSession& bo = join(host->roomCode(), "Bo");
    ASSERT_TRUE(runUntil([&] { return bo.stage() == RoomSession::Stage::Lobby; }));
    host->startRace();
    ASSERT_TRUE(runUntil([&] { return bo.stage() == RoomSession::Stage::Racing; }));
    // The hosting game stops (it is no longer ticked): no goodbye reaches the friend, only silence.
    std::unique_ptr<RoomSession> stopped = std::move(host);
    // The transport gives a silent server up after its timeout and a ping or two: real time.
    ASSERT_TRUE(runUntil(
        [&] {
            // With this pause a frame takes at least 2.3 milliseconds, so 3000 frames give the
            // transport about seven real seconds. The usual 3600 frames would sleep for only about
            // one second.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return bo.stage() == RoomSession::Stage::Closed;
        },
        3000));
    EXPECT_EQ(bo.notice(), "Connection lost");
}

TEST_F(RoomSessionTest, ALineLostMidRaceIsTakenUpAgainWithTheRejoinTokenAndTheRacerKeepsItsLane) {
    openRoom();
    RoomSession& bo = join(host->roomCode(), "Bo");
    ASSERT_TRUE(runUntil([&] { return bo.stage() == RoomSession::Stage::Lobby; }));
    host->startRace();
    // Waiting for a few snapshots makes sure that the line is lost in a race already under way.
    ASSERT_TRUE(
        runUntil([&] { return bo.stage() == RoomSession::Stage::Racing && bo.snapshots().size() > 3; }));
    const std::uint8_t lane = bo.race().yourLane;
    // Kept as a copy, to be compared with the token held after the rejoin.
    const std::string firstToken = bo.rejoinToken();

    bo.dropConnection();
    // Ten frames are enough because the session notices its own dropped line directly and need not
    // wait for a timeout.
    ASSERT_TRUE(runUntil([&] { return bo.reconnecting(); }, 10));
    ASSERT_TRUE(runUntil([&] { return !bo.reconnecting(); }));
    EXPECT_EQ(bo.stage(), RoomSession::Stage::Racing) << bo.notice();
    EXPECT_EQ(bo.racesStarted(), 2) << "the round's start came again for the scene to be built anew";
    EXPECT_EQ(bo.race().yourLane, lane);
    EXPECT_NE(bo.rejoinToken(), firstToken) << "each rejoin renews the token";
    // Both people answer each wall they stand at once (the rejoined racer too, found at its wall by
    // the snapshots): the race goes on to its result.
    int hostAnswered = 0;
    int boAnswered = 0;
    auto answerAtItsWall = [](RoomSession& session, int& answered) {
        for (const SnapshotBuffer::Racer& racer : session.snapshots().sample(session.raceSeconds())) {
            // The condition runs every frame, so answered remembers the last wall dealt with. At
            // wall 1 the test 1 > 0 passes and "banana" goes out; the following frames find 1 > 1
            // and send nothing, until wall 2 brings "bear". A racer at no wall has 0 here and
            // never passes.
            if (racer.lane == session.race().yourLane && racer.atWall > answered) {
                answered = racer.atWall;
                session.submitAnswer(racer.atWall, racer.atWall == 1 ? "banana" : "bear");
            }
        }
    };
    EXPECT_TRUE(runUntil([&] {
        answerAtItsWall(*host, hostAnswered);
        answerAtItsWall(bo, boAnswered);
        return !bo.result().empty();
    })) << "the race goes on to its result";
    // Bo's last answer was at wall 2, so the rejoined session took part up to the final wall.
    EXPECT_EQ(boAnswered, 2);
}

TEST_F(RoomSessionTest, ALineLostInTheLobbyIsNotTakenUpAgain) {
    openRoom();
    RoomSession& bo = join(host->roomCode(), "Bo");
    ASSERT_TRUE(runUntil([&] { return bo.stage() == RoomSession::Stage::Lobby; }));
    bo.dropConnection();
    // Unlike a line lost during a race, this one ends the session within ten frames, with no
    // attempt to reconnect.
    ASSERT_TRUE(runUntil([&] { return bo.stage() == RoomSession::Stage::Closed; }, 10));
    EXPECT_EQ(bo.notice(), "Connection lost");
    EXPECT_FALSE(bo.reconnecting());
}

} // namespace
