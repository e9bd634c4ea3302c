// Rooms of clients through a real server on loopback: the server and every client run in this
// process, each frame ticking them all with 1/60 s of game time.
#include "engine/core/Log.h"
#include "src/app/RemoteRaceBot.h"
#include "src/net/GameServer.h"
#include "src/net/LossyLinkRelay.h"
#include "src/net/MessageCodec.h"
#include "src/net/NetClient.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <thread>

using namespace lanes;

namespace {

constexpr float FRAME = 1.0f / 60;

// The word check given to the server. Keys are upper case while the tests send "banana" or
// "bannana", so a match relies on the answer being upper-cased before it gets here. An empty
// result means the word is not known; a misspelling such as BANNANA returns the proper entry.
std::string knownWords(const Category& category, const std::string& answer) {
    static const std::map<std::pair<int, std::string>, std::string> known{{{1, "BANANA"}, "Banana"},
                                                                          {{1, "BANNANA"}, "Banana"},
                                                                          {{1, "BLUEBERRY"}, "Blueberry"},
                                                                          {{2, "BEAR"}, "Bear"},
                                                                          {{2, "BADGER"}, "Badger"}};
    const auto it = known.find({category.Id, answer});
    return it == known.end() ? std::string() : it->second;
}

Room::Services testServices() {
    Room::Services services;
    // The plan is the same for each race: letter B, Fruits at wall 1 and Animals at wall 2. The
    // answers the tests send, "banana" at wall 1 and "bear" at the other, depend on this order.
    services.planRace = [] {
        return RacePlan{'B', {Category{1, "Fruits", {}, {}}, Category{2, "Animals", {}, {}}}};
    };
    services.validate = knownWords;
    services.computerName = [] { return std::string("Rick"); };
    services.pace.computerWaitMin = 1;
    services.pace.computerWaitMax = 3;
    services.skinCount = 4;
    return services;
}

// The words the bots draw from. Each of them, in upper case, is a key of knownWords for the same
// category, so a bot that spells its word correctly is accepted. The letter is ignored because the
// plan always uses B.
std::vector<std::string> vocabularyOf(const RaceCategory& category, char) {
    if (category.id == 1) {
        return {"Banana", "Blueberry"};
    }
    return {"Bear", "Badger"};
}

// A client under the test's control: what it received so far, kept in order.
struct TestClient {
    // The default limit is the largest valid message. A test that wants to send oversized packets
    // passes a higher one, since otherwise the client's own limit would apply first.
    explicit TestClient(std::size_t maximumPacketBytes = MessageCodec::MAX_MESSAGE_BYTES)
        : net(maximumPacketBytes) {}
    NetClient net;
    std::vector<Message> received;
    // A silent client is not polled at all, rather than polled with its messages thrown away. Its
    // connection then gets no service, which is how a test makes the server see a dead peer.
    bool silent = false;

    void poll() {
        if (!silent) {
            for (Message& message : net.poll()) {
                received.push_back(std::move(message));
            }
        }
    }
    // Returns copies in the order received, so front() is the oldest and back() the newest. The
    // list is empty when no such message came: make sure of one with got() or runUntil before
    // taking front() or back().
    template <typename T> std::vector<T> all() const {
        std::vector<T> found;
        for (const Message& message : received) {
            if (const auto* kind = std::get_if<T>(&message)) {
                found.push_back(*kind);
            }
        }
        return found;
    }
    template <typename T> bool got() const { return !all<T>().empty(); }
};

struct Loopback : ::testing::Test {
    void SetUp() override {
        engine::Log::setSink([this](const engine::LogEntry& entry) {
            // Keeps everything above Info, so warnings also holds errors. A test can then check
            // both that the server complained and that it did so just once.
            if (entry.level != engine::LogLevel::Info) {
                warnings.push_back(entry.text);
            }
        });
    }
    // The sink captures this fixture and is shared by the whole process, so it has to be taken out
    // before the fixture is destroyed.
    void TearDown() override { engine::Log::setSink({}); }

    std::vector<std::string> warnings;
    // With openRoomPeople at 1 a single ready person starts the race. The short timeouts let a
    // test see a dead peer dropped in well under a second; a test with a slow link has to raise
    // them.
    static GameServer::Settings settings(int openRoomPeople = 1) {
        GameServer::Settings made;
        made.openRoomPeople = openRoomPeople;
        made.loopbackOnly = true;
        made.openRoom = "TEST";
        made.timeoutMinimumMillis = 300;
        made.timeoutMaximumMillis = 600;
        return made;
    }

    // Exists before the test body runs. A test that needs other settings replaces it, and must do
    // so before the first connect or addBot, because those take the port from the server of that
    // moment.
    std::unique_ptr<GameServer> server = std::make_unique<GameServer>(settings(), testServices());
    // A bad network between the clients and the server, when a test puts one there.
    std::unique_ptr<LossyLinkRelay> relay;
    // Frames at the game's rate in real time, for tests where the network's own delay must be
    // small beside the race (otherwise frames run as fast as the machine goes).
    bool realTime = false;
    // The due time of the next real-time frame. It starts when the fixture is built, so a test
    // that turns realTime on must set it to now; otherwise the first frames would run without
    // sleeping to make up the time already gone.
    std::chrono::steady_clock::time_point nextFrame = std::chrono::steady_clock::now();
    // Held by pointer so that the references returned by connect, joinTestRoom and addBot remain
    // valid when a later call makes the vector grow.
    std::vector<std::unique_ptr<TestClient>> clients;
    std::vector<std::unique_ptr<RemoteRaceBot>> bots;
    std::vector<std::unique_ptr<NetClient>> botLines;

    // Goes straight to the server even when a relay is set. It returns after the connection is up,
    // and a failure is recorded without ending the test, so the caller still gets a client.
    TestClient& connect(std::size_t maximumPacketBytes = MessageCodec::MAX_MESSAGE_BYTES) {
        auto& client = *clients.emplace_back(std::make_unique<TestClient>(maximumPacketBytes));
        EXPECT_TRUE(client.net.connect("127.0.0.1", server->port()));
        runUntil([&] { return client.net.status() == NetClient::Status::Connected; });
        EXPECT_EQ(client.net.status(), NetClient::Status::Connected);
        return client;
    }

    TestClient& joinTestRoom(const std::string& name) {
        TestClient& client = connect();
        // Sent in lower case although the room is called TEST, so each of these joins also relies
        // on room codes being matched without regard to case.
        client.net.send(JoinRoomMessage{"test", name});
        runUntil([&] { return client.got<RoomJoinedMessage>(); });
        return client;
    }

    RemoteRaceBot& addBot(const std::string& name, std::uint64_t seed, const std::string& room = "TEST") {
        NetClient& line = *botLines.emplace_back(std::make_unique<NetClient>());
        // The relay is used if there is one at this moment, so it has to be created before the
        // bots. Unlike connect, this does not wait: the bot connects and joins while later frames
        // tick it.
        EXPECT_TRUE(line.connect("127.0.0.1", relay ? relay->port() : server->port()));
        BotProfile expert = BotProfile::forSkill(BotSkill::Expert);
        return *bots.emplace_back(
            std::make_unique<RemoteRaceBot>(line, room, name, expert, seed, vocabularyOf));
    }

    // One frame of everyone; the short sleep lets the loopback deliver in real time.
    void frame() {
        // The server goes first, so what a client sends in reaction to this frame is handled in
        // the next one at the earliest. The null check matters once a test has destroyed the
        // server to see how the clients take it.
        if (server) {
            server->tick(FRAME);
        }
        for (auto& client : clients) {
            client->poll();
        }
        for (auto& bot : bots) {
            bot->tick(FRAME);
        }
        if (relay) {
            relay->pump();
        }
        if (realTime) {
            // Due times are added up rather than measured from now, so a frame that ran late is
            // followed by shorter sleeps and the average rate stays at 60 a second.
            nextFrame += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(nextFrame);
        } else {
            // A frame stands for 16.7 ms of game time but sleeps for 0.3 ms, so the game can run
            // up to about 55 times faster than the clock. Network timeouts use real time: 600 ms
            // may span as many as 2000 of these frames.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    // Answers for `client` at every wall its racer stands at, as a player who knows the words.
    void answerAtWalls(TestClient& client) {
        // Reads the wall from the server's own race instead of from messages. Called once a frame
        // from a runUntil condition, it sends the answer again on each frame until the wall no
        // longer holds the racer.
        const auto& started = client.all<RaceStartedMessage>();
        const ServerRace* race = testRoom().currentRace();
        // The lane comes from the newest start message, while the race is whatever the server runs
        // now. The range check covers a lane that the current race doesn't have.
        if (started.empty() || race == nullptr || started.back().yourLane >= race->racers().size()) {
            return;
        }
        const auto& racer = race->racers()[started.back().yourLane];
        // Walls are numbered from 1, and 0 means the racer is not at one. A racer that a computer
        // has taken over is left alone.
        if (racer.atWall != 0 && !racer.computer) {
            client.net.send(SubmitAnswerMessage{static_cast<std::uint8_t>(racer.atWall),
                                                racer.atWall == 1 ? "banana" : "bear"});
        }
    }

    // Sends a rejoin with `token` and runs until its answer: the refusal, or none when the seat is back.
    std::optional<RefusalReason> rejoinWith(TestClient& client, const std::string& token) {
        // The first message after this count is taken as the answer, and the refusals are then
        // searched from the beginning. Use a newly connected client for each attempt: an earlier
        // refusal would be reported again, and other traffic would end the wait too early.
        const std::size_t before = client.received.size();
        client.net.send(RejoinRoomMessage{"test", token});
        runUntil([&] { return client.received.size() > before; }, 600);
        const auto refusals = client.all<RefusedMessage>();
        if (!refusals.empty()) {
            return refusals.back().reason;
        }
        EXPECT_TRUE(client.got<RoomJoinedMessage>()) << "no answer to the rejoin";
        return std::nullopt;
    }
    // The condition is tested before each frame, so one that also sends messages does so once per
    // frame. Reaching the limit is not reported, which is why callers check the result themselves
    // afterwards. The default is 10800 frames, three minutes of game time.
    template <typename Done> void runUntil(Done done, int frames = 60 * 180) {
        for (int i = 0; i < frames && !done(); ++i) {
            frame();
        }
    }

    // Needs a living server with the open room TEST, which settings() provides. After
    // server.reset() this must not be called.
    const Room& testRoom() const { return *server->room("TEST"); }

    // Runs until the test room's race has this client's racer standing at `wall`.
    void runToWall(TestClient& client, int wall) {
        // Looks through the whole history for this client's own lane, so other racers' arrivals
        // don't count. Because old messages stay in the list, a wall already reached in an earlier
        // round would match at once.
        runUntil([&] {
            for (const auto& reached : client.all<WallReachedMessage>()) {
                const auto& started = client.all<RaceStartedMessage>();
                if (!started.empty() && reached.lane == started.back().yourLane && reached.wall == wall) {
                    return true;
                }
            }
            return false;
        });
    }

    // Ann and Bob race in the test room until Bob stands at the first wall, where his line drops
    // without a word of leaving and the server notices.
    struct LostLine {
        // A reference to the client kept in the fixture, so unpacking a LostLine gives access to
        // Ann's live connection and not to a copy.
        TestClient& ann;
        RoomJoinedMessage bobJoined;
        std::uint8_t lane;
    };
    LostLine raceUntilBobsLineDropsAtTheFirstWall() {
        server = std::make_unique<GameServer>(settings(2), testServices());
        TestClient& ann = joinTestRoom("Ann");
        TestClient& bob = joinTestRoom("Bob");
        // Copied before the line drops, since the tests need the seat and the rejoin token it
        // carries.
        const RoomJoinedMessage bobJoined = bob.all<RoomJoinedMessage>().front();
        ann.net.send(SetReadyMessage{true});
        bob.net.send(SetReadyMessage{true});
        runToWall(bob, 1);
        const std::uint8_t lane = bob.all<RaceStartedMessage>().front().yourLane;
        // Disconnecting without a LeaveRoomMessage is what makes the server hold the seat; a
        // player who leaves properly gives it up at once. The wait ends when Ann's is the one
        // connection left.
        bob.net.disconnect();
        runUntil([&] { return server->clientCount() == 1; }, 600);
        return LostLine{ann, bobJoined, lane};
    }
};

} // namespace

TEST_F(Loopback, BotClientsRaceToTheResultTheServerDecided) {
    server = std::make_unique<GameServer>(settings(2), testServices());
    RemoteRaceBot& ann = addBot("Ann", 1);
    // The line break and the control character must not reach the other players' views, where the
    // name is expected as plain "Bob". He joins second and gets lane index 1, shown as lane 2.
    RemoteRaceBot& bob = addBot("Bob\n\x01", 2);
    std::vector<std::string> annLines;
    ann.onLine = [&](const std::string& line) { annLines.push_back(line); };
    runUntil([&] {
        return ann.state() == RemoteRaceBot::State::Finished && bob.state() == RemoteRaceBot::State::Finished;
    });
    ASSERT_EQ(ann.state(), RemoteRaceBot::State::Finished);
    ASSERT_EQ(bob.state(), RemoteRaceBot::State::Finished);
    const std::vector<int>& decided = testRoom().lastResult();
    ASSERT_EQ(decided.size(), 5u);
    // The server keeps the order as ints and the bots receive it as bytes, so it is converted once
    // for both comparisons.
    const std::vector<std::uint8_t> expected(decided.begin(), decided.end());
    EXPECT_EQ(ann.result(), expected);
    EXPECT_EQ(bob.result(), expected);
    EXPECT_EQ(ann.exitCode(), 0);
    // The view shows the race as the single-player autoplay does, and the cleaned name of the other.
    EXPECT_NE(std::find(annLines.begin(), annLines.end(), "Letter B, 2 walls: Fruits | Animals"),
              annLines.end());
    EXPECT_NE(std::find(annLines.begin(), annLines.end(), "=== Round 1 result ==="), annLines.end());
    bool sawBob = false;
    for (const std::string& line : annLines) {
        sawBob = sawBob || line.find("Bob (lane 2)") != std::string::npos;
    }
    EXPECT_TRUE(sawBob);
}

TEST_F(Loopback, OnALossyNetworkTheRaceFinishesInTheOrderTheServerDecided) {
    server = std::make_unique<GameServer>(settings(3), testServices());
    // The server and each bot's line drop packets at the same 5 percent rate, so the race has to
    // survive loss at either end. All three bots must still report the order that the server
    // stored.
    server->simulateLoss(0.05f, 11);
    std::vector<RemoteRaceBot*> field{&addBot("Ann", 1), &addBot("Bob", 2), &addBot("Cy", 3)};
    for (std::size_t i = 0; i < botLines.size(); ++i) {
        botLines[i]->simulateLoss(0.05f, 100 + i);
    }
    runUntil([&] {
        return std::all_of(field.begin(), field.end(), [](const RemoteRaceBot* bot) {
            return bot->state() == RemoteRaceBot::State::Finished;
        });
    });
    const std::vector<int>& decided = testRoom().lastResult();
    ASSERT_EQ(decided.size(), 5u);
    for (const RemoteRaceBot* bot : field) {
        ASSERT_EQ(bot->state(), RemoteRaceBot::State::Finished);
        EXPECT_EQ(bot->result(), std::vector<std::uint8_t>(decided.begin(), decided.end()));
    }
}

TEST_F(Loopback, AServerThatShutsDownMidRaceTellsItsClients) {
    RemoteRaceBot& ann = addBot("Ann", 1);
    std::vector<std::string> lines;
    ann.onLine = [&](const std::string& line) { lines.push_back(line); };
    runUntil([&] { return ann.state() == RemoteRaceBot::State::Racing; });
    // Destroying the server is the shutdown. From here on frame() ticks just the bot, which has to
    // learn of the end from the closing message and stop with exit code 3.
    server.reset();
    runUntil([&] { return ann.state() == RemoteRaceBot::State::Failed; }, 600);
    EXPECT_EQ(ann.exitCode(), 3);
    EXPECT_EQ(lines.back(), "The room closed: the server shut down; back to the start screen");
}

TEST_F(Loopback, ARejectedAnswerKeepsTheWallShutAndANearMissIsCorrected) {
    TestClient& ann = joinTestRoom("Ann");
    ann.net.send(SetReadyMessage{true});
    runToWall(ann, 1);
    ann.net.send(SubmitAnswerMessage{1, "Pear"});
    // Waits for the first verdict before sending the second answer, so that verdicts[0] surely
    // belongs to "Pear" and verdicts[1] to "bannana".
    runUntil([&] { return ann.all<AnswerVerdictMessage>().size() == 1; });
    ann.net.send(SubmitAnswerMessage{1, "bannana"});
    runUntil([&] { return ann.got<WallOpenedMessage>(); });

    const auto verdicts = ann.all<AnswerVerdictMessage>();
    ASSERT_EQ(verdicts.size(), 2u);
    EXPECT_EQ(verdicts[0].reason, static_cast<std::uint8_t>(AnswerReason::WrongStartLetter));
    EXPECT_EQ(verdicts[0].entry, "");
    EXPECT_EQ(verdicts[1].reason, static_cast<std::uint8_t>(AnswerReason::Accepted));
    EXPECT_EQ(verdicts[1].entry, "Banana");
    const auto opened = ann.all<WallOpenedMessage>();
    // Lanes count from 0 and walls from 1, so this is the first racer at the first wall.
    EXPECT_EQ(opened.front().lane, 0);
    EXPECT_EQ(opened.front().wall, 1);
}

TEST_F(Loopback, SnapshotsComeAtTwentyASecondAtLeast) {
    TestClient& ann = joinTestRoom("Ann");
    ann.net.send(SetReadyMessage{true});
    runUntil([&] { return ann.got<RaceStartedMessage>(); });
    // Snapshots already received with the start are subtracted. The 120 frames make two seconds at
    // 60 a second, and 20 snapshots a second give the 40 expected below.
    const std::size_t before = ann.all<RaceSnapshotMessage>().size();
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    // Two seconds of race; unreliable packets on loopback all arrive.
    EXPECT_GE(ann.all<RaceSnapshotMessage>().size() - before, 40u);
}

TEST_F(Loopback, AClientThatLeavesMidRaceIsRacedByAComputer) {
    TestClient& ann = joinTestRoom("Ann");
    TestClient& bob = joinTestRoom("Bob");
    ann.net.send(SetReadyMessage{true});
    bob.net.send(SetReadyMessage{true});
    runToWall(bob, 1);
    bob.net.send(LeaveRoomMessage{});
    // Leaving on purpose frees the seat during the race, so the count falls to 1. After a lost
    // connection it would stay at 2 until the round ends.
    runUntil([&] { return testRoom().memberCount() == 1; });
    ASSERT_TRUE(testRoom().currentRace());
    EXPECT_TRUE(testRoom().currentRace()->racers()[1].computer);
    const std::vector<RoomMember> listed = ann.all<RoomMembersMessage>().back().members;
    // The member list also carries computer racers, with seat numbers from COMPUTER_SEATS upwards.
    // Counting the lower ones leaves the people, here just Ann.
    EXPECT_EQ(
        std::count_if(listed.begin(), listed.end(),
                      [](const RoomMember& member) { return member.seat < RoomMember::COMPUTER_SEATS; }),
        1);
    // Runs until the race is gone and plays Ann's racer on the way. Before the first wall is
    // reached there is nothing to answer, so just the race's end is tested. The race pointer is
    // fetched anew on each call because it becomes null at the end.
    runUntil([&] {
        if (ann.all<WallReachedMessage>().empty() || !testRoom().currentRace()) {
            return !testRoom().currentRace();
        }
        const auto& racer = testRoom().currentRace()->racers()[0];
        if (racer.atWall != 0) {
            ann.net.send(SubmitAnswerMessage{static_cast<std::uint8_t>(racer.atWall),
                                             racer.atWall == 1 ? "banana" : "bear"});
        }
        return false;
    });
    ASSERT_TRUE(ann.got<RoundResultMessage>());
    EXPECT_EQ(ann.all<RoundResultMessage>().back().order.size(), 5u);
    EXPECT_FALSE(bob.got<RoundResultMessage>());
}

TEST_F(Loopback, ASilentClientIsTimedOutAndItsRacerHandedToAComputer) {
    TestClient& ann = joinTestRoom("Ann");
    ann.net.send(SetReadyMessage{true});
    runUntil([&] { return ann.got<RaceStartedMessage>(); });
    ann.silent = true;
    // ENet gives up on a peer after at most 600 ms without acknowledgements; bounded by frames.
    for (int i = 0; i < 2000 && server->clientCount() > 0; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server->clientCount(), 0u);
    ASSERT_TRUE(testRoom().currentRace());
    EXPECT_TRUE(testRoom().currentRace()->racers()[0].computer);
    // Nobody is connected any more, yet the round is raced to its end by computers, because a lost
    // connection doesn't end it the way a deliberate leave does.
    runUntil([&] { return !testRoom().currentRace(); });
    EXPECT_EQ(testRoom().lastResult().size(), 5u);
}

TEST_F(Loopback, TheHostLeavingClosesTheRoomAndTellsTheOthers) {
    TestClient& host = connect();
    host.net.send(CreateRoomMessage{"Hosting Hannah"});
    runUntil([&] { return host.got<RoomJoinedMessage>(); });
    const RoomJoinedMessage joined = host.all<RoomJoinedMessage>().front();
    EXPECT_EQ(joined.seat, joined.hostSeat);
    EXPECT_EQ(joined.code.size(), 8u);

    TestClient& guest = connect();
    guest.net.send(JoinRoomMessage{joined.code, "Guest"});
    runUntil([&] { return guest.got<RoomJoinedMessage>(); });
    // Tried before the host starts, so the refusal can only be about who asks and not about a race
    // already running.
    guest.net.send(StartRaceMessage{});
    runUntil([&] { return guest.got<RefusedMessage>(); });
    EXPECT_EQ(guest.all<RefusedMessage>().front().reason, RefusalReason::NotAllowed)
        << "only the host starts";

    host.net.send(StartRaceMessage{});
    runUntil([&] { return guest.got<RaceStartedMessage>(); });
    host.net.send(LeaveRoomMessage{});
    runUntil([&] { return guest.got<RoomClosedMessage>(); });
    ASSERT_TRUE(guest.got<RoomClosedMessage>());
    EXPECT_EQ(guest.all<RoomClosedMessage>().front().reason, RoomCloseReason::HostLeft);
    // The room is gone from the server while the guest's connection stays up: closing a room
    // doesn't disconnect the people in it.
    EXPECT_EQ(server->room(joined.code), nullptr);
    EXPECT_EQ(guest.net.status(), NetClient::Status::Connected);
}

TEST_F(Loopback, AnOpenRoomWaitsForItsPeopleAllReady) {
    server = std::make_unique<GameServer>(settings(2), testServices());
    TestClient& ann = joinTestRoom("Ann");
    ann.net.send(SetReadyMessage{true});
    // There is no message to wait for when nothing should happen, so a fixed half second of game
    // time is run before looking.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_FALSE(testRoom().racing()) << "one of the two people it waits for";
    TestClient& bob = joinTestRoom("Bob");
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_FALSE(testRoom().racing()) << "Bob is not ready yet";
    bob.net.send(SetReadyMessage{true});
    runUntil([&] { return ann.got<RaceStartedMessage>() && bob.got<RaceStartedMessage>(); });
    EXPECT_EQ(ann.all<RaceStartedMessage>().front().yourLane, 0);
    EXPECT_EQ(bob.all<RaceStartedMessage>().front().yourLane, 1);
    EXPECT_EQ(ann.all<RaceStartedMessage>().front().racers.size(), 5u);
}

TEST_F(Loopback, MembersAreListedWithTheirSkinsAndOnlyTheirOwnRejoinTokens) {
    TestClient& host = connect();
    host.net.send(CreateRoomMessage{"Hannah", 3});
    runUntil([&] { return host.got<RoomJoinedMessage>(); });
    const RoomJoinedMessage hostJoined = host.all<RoomJoinedMessage>().front();
    TestClient& guest = connect();
    // The roster has four skins: a fifth is taken as the first.
    guest.net.send(JoinRoomMessage{hostJoined.code, "Gus", 4});
    // The host gets one member list for its own entry and a second when the guest joins. Waiting
    // for the second makes sure that the list checked below includes Gus.
    runUntil([&] { return guest.got<RoomJoinedMessage>() && host.all<RoomMembersMessage>().size() == 2; });
    const RoomJoinedMessage guestJoined = guest.all<RoomJoinedMessage>().front();
    EXPECT_EQ(hostJoined.rejoinToken.size(), 32u);
    EXPECT_NE(hostJoined.rejoinToken, guestJoined.rejoinToken);

    const std::vector<RoomMember> members = host.all<RoomMembersMessage>().back().members;
    ASSERT_GE(members.size(), 2u);
    EXPECT_EQ(members[0], (RoomMember{0, "Hannah", 3, false, true, false, false}));
    EXPECT_EQ(members[1], (RoomMember{1, "Gus", 0, false, false, false, false}));
}

TEST_F(Loopback, AFullRoomAndAnUnknownCodeAreRefused) {
    for (int i = 0; i < Room::MAX_PEOPLE; ++i) {
        joinTestRoom("P" + std::to_string(i));
    }
    TestClient& sixth = connect();
    sixth.net.send(JoinRoomMessage{"TEST", "Six"});
    TestClient& lost = connect();
    lost.net.send(JoinRoomMessage{"NOSUCHROOM", "Lost"});
    // Both refusals are awaited together, then checked for different reasons: a room that exists
    // but has no seat left, and a code that no room has.
    runUntil([&] { return sixth.got<RefusedMessage>() && lost.got<RefusedMessage>(); });
    ASSERT_TRUE(sixth.got<RefusedMessage>());
    EXPECT_EQ(sixth.all<RefusedMessage>().front().reason, RefusalReason::RoomFull);
    ASSERT_TRUE(lost.got<RefusedMessage>());
    EXPECT_EQ(lost.all<RefusedMessage>().front().reason, RefusalReason::UnknownRoom);
    EXPECT_EQ(testRoom().memberCount(), Room::MAX_PEOPLE);
}

TEST_F(Loopback, MalformedAndOutOfOrderMessagesChangeNothing) {
    TestClient& ann = joinTestRoom("Ann");
    // The raised packet limit lets this client send data that a normal one could not, so the
    // checks on the server's side are the ones being tested.
    TestClient& rogue = *clients.emplace_back(std::make_unique<TestClient>(1 << 20));
    ASSERT_TRUE(rogue.net.connect("127.0.0.1", server->port()));
    runUntil([&] { return rogue.net.status() == NetClient::Status::Connected; });
    rogue.net.send(JoinRoomMessage{"TEST", "Rogue"});
    runUntil([&] { return rogue.got<RoomJoinedMessage>(); });
    rogue.net.send(SubmitAnswerMessage{1, "banana"}); // before any race
    ann.net.send(SetReadyMessage{true});
    rogue.net.send(SetReadyMessage{true});
    runToWall(rogue, 1);
    // A copy, not a reference: the race goes on, and the values before the garbage are needed for
    // comparison. The rogue joined second and has lane 1.
    const ServerRace::Racer before = testRoom().currentRace()->racers()[1];

    // The first entries are raw bytes that don't make a valid message. The encoded ones are well
    // formed but wrong for their sender or moment: messages that a server sends, an answer for a
    // wall the rogue isn't at, a second join, a rejoin for a seat still in use, and a change of
    // readiness during the race.
    const std::vector<std::vector<std::uint8_t>> garbage{
        {},
        {MessageCodec::VERSION},
        {MessageCodec::VERSION + 1, 5, 1, 6, 'b', 'a', 'n', 'a', 'n', 'a'},
        {MessageCodec::VERSION, 200},
        {MessageCodec::VERSION, 5, 1, 40, 'b'},
        MessageCodec::encode(RoundResultMessage{1, 3, {1, 0, 2, 3, 4}, {}}),
        MessageCodec::encode(WallOpenedMessage{1, 1, false}),
        MessageCodec::encode(SubmitAnswerMessage{2, "bear"}),
        MessageCodec::encode(SkipWallMessage{3}),
        MessageCodec::encode(StartRaceMessage{}),
        MessageCodec::encode(JoinRoomMessage{"TEST", "Again"}),
        MessageCodec::encode(RejoinRoomMessage{"TEST", rogue.all<RoomJoinedMessage>().front().rejoinToken}),
        MessageCodec::encode(SetReadyMessage{false}),
    };
    for (const auto& bytes : garbage) {
        rogue.net.sendBytes(bytes);
    }
    // Packets longer than any message: the transport refuses them unread, which stalls only the
    // sender's own line (until it times out).
    TestClient& giant = *clients.emplace_back(std::make_unique<TestClient>(1 << 20));
    ASSERT_TRUE(giant.net.connect("127.0.0.1", server->port()));
    runUntil([&] { return giant.net.status() == NetClient::Status::Connected; });
    giant.net.send(JoinRoomMessage{"TEST", "Giant"});
    // One packet just over the limit and one far over it, so that both a near miss at the boundary
    // and a plainly absurd size are covered.
    giant.net.sendBytes(
        std::vector<std::uint8_t>(MessageCodec::MAX_MESSAGE_BYTES + 100, MessageCodec::VERSION));
    giant.net.sendBytes(std::vector<std::uint8_t>(100000, MessageCodec::VERSION));
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    const ServerRace::Racer after = testRoom().currentRace()->racers()[1];
    EXPECT_EQ(after.atWall, 1);
    EXPECT_EQ(after.wallsOpened, before.wallsOpened);
    EXPECT_FLOAT_EQ(after.position, before.position);
    EXPECT_FALSE(after.computer);
    EXPECT_EQ(testRoom().memberCount(), 2) << "the giant's join came too late for the race";
    // Covers the answer sent before the race as well as the one for wall 2: neither may be judged,
    // not even as wrong.
    EXPECT_TRUE(rogue.all<AnswerVerdictMessage>().empty());

    // The rogue is still in the race and is heard when it plays by the rules.
    rogue.net.send(SubmitAnswerMessage{1, "banana"});
    runUntil([&] { return !rogue.all<AnswerVerdictMessage>().empty(); });
    ASSERT_FALSE(rogue.all<AnswerVerdictMessage>().empty());
    EXPECT_EQ(rogue.all<AnswerVerdictMessage>().front().entry, "Banana");
}

TEST_F(Loopback, AClientFloodingAnswersIsDisconnectedAndRacedByAComputer) {
    TestClient& ann = joinTestRoom("Ann");
    ann.net.send(SetReadyMessage{true});
    runToWall(ann, 1);
    // All 300 are sent without a frame between them. "pear" has the wrong first letter, so the
    // wall stays shut and the racer remains where answers are expected.
    for (int i = 0; i < 300; ++i) {
        ann.net.send(SubmitAnswerMessage{1, "pear"});
    }
    // Both ends must notice: the client sees its line as lost and the server no longer counts it.
    runUntil([&] { return ann.net.status() == NetClient::Status::Lost && server->clientCount() == 0; }, 600);
    EXPECT_EQ(ann.net.status(), NetClient::Status::Lost);
    // Exactly one warning for the whole flood; the dropped messages must not each write a line to
    // the log.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings.front().find("too many dropped messages"), std::string::npos);
    // Only the burst the rate allows was ever judged.
    EXPECT_LE(ann.all<AnswerVerdictMessage>().size(), 41u);
    ASSERT_TRUE(testRoom().currentRace());
    EXPECT_TRUE(testRoom().currentRace()->racers()[0].computer);
}

TEST_F(Loopback, ATournamentPutsPeopleOutRoundByRoundUntilTheFinalDecidesIt) {
    Room::Services services = testServices();
    // Three people race three rounds: two of five places go on, then one of four, then the final.
    services.rounds = {Round{0, 0, 5, 3}, Round{0, 0, 4, 3}, Round{5, 5, 5, 4}};
    services.secondsBetweenRounds = 1;
    // Slow computer racers, so that the people take the advancing places and the rounds go on.
    services.pace.computerWaitMin = 5;
    services.pace.computerWaitMax = 8;
    server = std::make_unique<GameServer>(settings(3), services);
    std::vector<RemoteRaceBot*> field{&addBot("Ann", 1), &addBot("Bob", 2), &addBot("Cy", 3)};
    std::vector<std::vector<std::string>> lines(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Each callback keeps its own index and writes to its own list. The outer vector has its
        // full size beforehand, so the lists don't move while the bots write to them.
        field[i]->onLine = [&lines, i](const std::string& line) { lines[i].push_back(line); };
    }
    runUntil(
        [&] {
            return std::all_of(field.begin(), field.end(), [](const RemoteRaceBot* bot) {
                // Failed ends the wait too, so a bot that gave up is reported by the checks below
                // at once instead of after all 36000 frames, ten minutes of game time.
                return bot->state() == RemoteRaceBot::State::Finished ||
                       bot->state() == RemoteRaceBot::State::Failed;
            });
        },
        60 * 600);
    const TournamentResultMessage& decided = testRoom().lastTournament();
    ASSERT_EQ(decided.standings.size(), 3u);
    for (const RemoteRaceBot* bot : field) {
        ASSERT_EQ(bot->state(), RemoteRaceBot::State::Finished);
        EXPECT_EQ(bot->exitCode(), 0);
        ASSERT_TRUE(bot->tournament());
        EXPECT_EQ(*bot->tournament(), decided);
        EXPECT_EQ(bot->roundResults(), field.front()->roundResults()) << "watchers see every round too";
    }
    EXPECT_FALSE(testRoom().inTournament()) << "the room is back in its lobby";

    const std::vector<RoundResultMessage>& rounds = field.front()->roundResults();
    ASSERT_GE(rounds.size(), 2u) << "the slow computers leave the people the first round's two places";
    EXPECT_EQ(rounds[0].advancing, 2);
    EXPECT_EQ(rounds[0].order.size(), 5u);
    // At least one rather than exactly one: if a computer takes one of the two places, two people
    // go out.
    EXPECT_GE(rounds[0].eliminated.size(), 1u) << "three people, two places going on";
    EXPECT_EQ(rounds[1].advancing, 1);
    EXPECT_EQ(rounds[1].order.size(), 4u);
    // Each person goes out once, in the round whose last places it took, and is placed by that round.
    std::map<std::uint8_t, int> outIn;
    for (const RoundResultMessage& round : rounds) {
        for (const std::uint8_t seat : round.eliminated) {
            EXPECT_FALSE(outIn.contains(seat)) << "seat " << int(seat) << " put out twice";
            outIn[seat] = round.round;
        }
    }
    for (std::size_t i = 0; i < decided.standings.size(); ++i) {
        const TournamentStanding& standing = decided.standings[i];
        // Places run 1, 2, 3 without ties or gaps. If Cy falls in round 1, Bob in round 2 and Ann
        // reaches the final, lastRound reads 3, 2, 1 down the standings.
        EXPECT_EQ(standing.place, i + 1);
        if (i > 0) {
            EXPECT_LE(standing.lastRound, decided.standings[i - 1].lastRound) << "the later out, the better";
        }
        if (outIn.contains(standing.seat)) {
            EXPECT_EQ(standing.lastRound, outIn[standing.seat]);
        }
    }
    // Who went out in the first round watched the second.
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Rounds are numbered from 1. Those out in the first are the ones sure to have had a later
        // round to watch, as at least two were raced.
        if (outIn.contains(*field[i]->seat()) && outIn[*field[i]->seat()] == 1) {
            EXPECT_NE(std::find(lines[i].begin(), lines[i].end(), "Watching: out of the tournament"),
                      lines[i].end());
            EXPECT_NE(
                std::find(lines[i].begin(), lines[i].end(), "You are out of the tournament (round 1 failed)"),
                lines[i].end());
        }
    }
    // The second round sends on one place. If a computer takes it, no person is left for a final,
    // so two rounds with all three people out and no winner is a valid outcome too.
    if (rounds.size() == 3) {
        EXPECT_FALSE(decided.winner.empty()) << "the final was raced";
        EXPECT_EQ(decided.rounds, 3);
    } else {
        EXPECT_EQ(outIn.size(), 3u) << "the tournament ends early only when nobody of the room is left";
        EXPECT_TRUE(decided.winner.empty());
    }
    for (const std::vector<std::string>& view : lines) {
        ASSERT_FALSE(view.empty());
        // rfind with position 0 tests whether the line starts with this text, without searching
        // the rest of it.
        EXPECT_EQ(view.back().rfind("Tournament result: ", 0), 0u) << view.back();
    }
}

TEST_F(Loopback, ARejoinWithinTheRoundTakesTheRacerBackWhereItIs) {
    const auto [ann, bobJoined, lane] = raceUntilBobsLineDropsAtTheFirstWall();
    ASSERT_TRUE(testRoom().currentRace());
    EXPECT_TRUE(testRoom().currentRace()->racers()[lane].computer);
    // The room still counts Bob although the server has one connection left: membership follows
    // the seat, not the line.
    EXPECT_EQ(testRoom().memberCount(), 2) << "the seat is held for the round";
    const std::vector<RoomMember> listed = ann.all<RoomMembersMessage>().back().members;
    const auto away = std::find_if(listed.begin(), listed.end(),
                                   [&](const RoomMember& member) { return member.seat == bobJoined.seat; });
    ASSERT_NE(away, listed.end());
    EXPECT_TRUE(away->computer) << "shown as raced by a computer";
    // Taken while the computer is racing for Bob. It may move the racer on before he is back, so
    // the later check accepts this position or one further ahead.
    const float heldAt = testRoom().currentRace()->racers()[lane].position;

    TestClient& back = connect();
    EXPECT_EQ(rejoinWith(back, bobJoined.rejoinToken), std::nullopt);
    runUntil([&] { return back.got<RaceStartedMessage>(); }, 600);
    ASSERT_TRUE(back.got<RaceStartedMessage>());
    const RoomJoinedMessage rejoined = back.all<RoomJoinedMessage>().front();
    EXPECT_EQ(rejoined.seat, bobJoined.seat);
    EXPECT_NE(rejoined.rejoinToken, bobJoined.rejoinToken) << "a used token is renewed";
    EXPECT_EQ(back.all<RaceStartedMessage>().front().yourLane, lane);
    const ServerRace::Racer& racer = testRoom().currentRace()->racers()[lane];
    EXPECT_FALSE(racer.computer);
    EXPECT_GE(racer.position, heldAt);

    // Both people are played from the condition, one attempt per frame, until the final result
    // reaches the client that came back.
    runUntil([&] {
        answerAtWalls(ann);
        answerAtWalls(back);
        return back.got<TournamentResultMessage>();
    });
    ASSERT_TRUE(back.got<RoundResultMessage>());
    const auto verdicts = back.all<AnswerVerdictMessage>();
    EXPECT_TRUE(std::any_of(verdicts.begin(), verdicts.end(), [&](const AnswerVerdictMessage& verdict) {
        return verdict.lane == lane && verdict.reason == static_cast<std::uint8_t>(AnswerReason::Accepted);
    })) << "the rejoined player's answers count again";
    EXPECT_EQ(testRoom().memberCount(), 2) << "taken back in time, the seat is kept";
    const auto standings = back.all<TournamentResultMessage>().front().standings;
    EXPECT_TRUE(std::any_of(standings.begin(), standings.end(), [&](const TournamentStanding& standing) {
        return standing.seat == bobJoined.seat;
    }));
}

TEST_F(Loopback, AWrongOrStaleRejoinIsRefusedAndChangesNothing) {
    const auto [ann, bobJoined, lane] = raceUntilBobsLineDropsAtTheFirstWall();

    TestClient& guesser = connect();
    // Three bad tokens: the right length with wrong content, the real one cut by a character, and
    // none at all. The cut one shows that a matching beginning is not enough.
    EXPECT_EQ(rejoinWith(guesser, std::string(32, '0')), RefusalReason::StaleRejoin);
    TestClient& cut = connect();
    EXPECT_EQ(rejoinWith(cut, bobJoined.rejoinToken.substr(0, 31)), RefusalReason::StaleRejoin);
    TestClient& empty = connect();
    EXPECT_EQ(rejoinWith(empty, ""), RefusalReason::StaleRejoin);
    EXPECT_TRUE(testRoom().currentRace()->racers()[lane].computer) << "a refused rejoin hands nothing back";
    EXPECT_EQ(testRoom().memberCount(), 2);

    TestClient& back = connect();
    ASSERT_EQ(rejoinWith(back, bobJoined.rejoinToken), std::nullopt);
    // The rejoin issued a new token. The old one is tried again next and must fail, even though it
    // was valid a moment ago.
    const std::string renewed = back.all<RoomJoinedMessage>().front().rejoinToken;
    TestClient& replay = connect();
    EXPECT_EQ(rejoinWith(replay, bobJoined.rejoinToken), RefusalReason::StaleRejoin) << "the used token";
    EXPECT_FALSE(testRoom().currentRace()->racers()[lane].computer) << "the seat stays with who took it back";
    EXPECT_EQ(testRoom().memberCount(), 2) << "nor is anyone added";

    // Lost again and not taken back before the round's end: the seat is given up, its token stale.
    back.net.disconnect();
    runUntil([&] {
        answerAtWalls(ann);
        return ann.got<TournamentResultMessage>();
    });
    ASSERT_TRUE(ann.got<TournamentResultMessage>());
    EXPECT_EQ(testRoom().memberCount(), 1);
    EXPECT_EQ(ann.all<TournamentResultMessage>().front().standings.size(), 1u);
    TestClient& late = connect();
    // This token was never used, yet it is stale: it became worthless when the seat was given up
    // at the end of the round.
    EXPECT_EQ(rejoinWith(late, renewed), RefusalReason::StaleRejoin);
    EXPECT_EQ(testRoom().memberCount(), 1);
}

TEST_F(Loopback, WithADelayOf100MsAndFivePercentLossTheRoundsFinishInTheServersOrder) {
    Room::Services services = testServices();
    services.rounds = {Round{0, 0, 5, 2}, Round{5, 5, 5, 4}};
    services.secondsBetweenRounds = 1;
    // Quick runs between the walls keep the real-time rounds short.
    services.pace.runSpeed = 12;
    GameServer::Settings slowNetwork = settings(3);
    // The 300 to 600 ms of the other tests would be too tight here: with 100 ms of delay and lost
    // packets to send again, a healthy peer could be taken for a dead one.
    slowNetwork.timeoutMinimumMillis = 5000;
    slowNetwork.timeoutMaximumMillis = 10000;
    server = std::make_unique<GameServer>(slowNetwork, services);
    // Created after the server, whose port it forwards to, and before the bots, which would
    // otherwise connect to the server directly.
    relay = std::make_unique<LossyLinkRelay>(server->port(), 100, 0.05f, 7);
    realTime = true;
    // The servers and the relay were set up after the fixture took its first time, so the clock is
    // restarted to keep the first frames at the normal pace.
    nextFrame = std::chrono::steady_clock::now();
    std::vector<RemoteRaceBot*> field{&addBot("Ann", 1), &addBot("Bob", 2), &addBot("Cy", 3)};
    // The handshake crosses the slow link too: on a machine busy with other tests it may take longer
    // than a player's five seconds. What a bot last said tells why it gave up, if it does.
    auto lastLines = std::make_shared<std::vector<std::string>>(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        field[i]->connectTimeoutSeconds = 20;
        field[i]->onLine = [lastLines, i](const std::string& line) { (*lastLines)[i] = line; };
    }
    // Bounded by frames: the rounds take well under a minute of real time.
    runUntil(
        [&] {
            return std::all_of(field.begin(), field.end(), [](const RemoteRaceBot* bot) {
                return bot->state() == RemoteRaceBot::State::Finished ||
                       bot->state() == RemoteRaceBot::State::Failed;
            });
        },
        60 * 90);
    const std::vector<int>& decided = testRoom().lastResult();
    ASSERT_FALSE(decided.empty());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const RemoteRaceBot* bot = field[i];
        ASSERT_EQ(bot->state(), RemoteRaceBot::State::Finished)
            << "bot " << i << " exited with " << bot->exitCode() << " after \"" << (*lastLines)[i] << "\"";
        EXPECT_EQ(bot->result(), std::vector<std::uint8_t>(decided.begin(), decided.end()));
        ASSERT_TRUE(bot->tournament());
        EXPECT_EQ(*bot->tournament(), testRoom().lastTournament());
        // The bots are compared with each other round by round, so a result lost on one link would
        // show even when the final one arrived.
        EXPECT_EQ(bot->roundResults(), field.front()->roundResults());
    }
    // Without this the test could pass on a link that happened to drop nothing, and would then
    // prove little.
    EXPECT_GT(relay->dropped(), 0u) << "the link did lose datagrams";
}

TEST_F(Loopback, AHostWhoseConnectionIsLostKeepsTheRoomUntilTheRoundEnds) {
    TestClient& host = connect();
    host.net.send(CreateRoomMessage{"Hannah"});
    runUntil([&] { return host.got<RoomJoinedMessage>(); });
    const std::string code = host.all<RoomJoinedMessage>().front().code;
    TestClient& guest = connect();
    guest.net.send(JoinRoomMessage{code, "Gus"});
    runUntil([&] { return guest.got<RoomJoinedMessage>(); });
    host.net.send(StartRaceMessage{});
    runUntil([&] { return guest.got<RaceStartedMessage>(); });
    // Dropped without a leave message. A host that leaves deliberately closes the room at once;
    // this one has its seat held.
    host.net.disconnect();
    runUntil([&] { return server->clientCount() == 1; }, 600);
    ASSERT_NE(server->room(code), nullptr) << "the host's seat is held for the round";
    EXPECT_EQ(server->room(code)->memberCount(), 2);

    // The guest plays on; the host does not come back, so its seat goes with the round, and the room.
    runUntil([&] {
        // Looked up anew on each call, as the room disappears from the server during this wait.
        // answerAtWalls can't be used because it reads the open TEST room, and this race runs in
        // the host's own.
        const Room* room = server->room(code);
        const auto& started = guest.all<RaceStartedMessage>();
        if (room != nullptr && room->currentRace() != nullptr && !started.empty()) {
            const auto& racer = room->currentRace()->racers()[started.back().yourLane];
            if (racer.atWall != 0) {
                guest.net.send(SubmitAnswerMessage{static_cast<std::uint8_t>(racer.atWall),
                                                   racer.atWall == 1 ? "banana" : "bear"});
            }
        }
        return guest.got<RoomClosedMessage>();
    });
    ASSERT_TRUE(guest.got<RoundResultMessage>()) << "the round was raced to its end";
    ASSERT_TRUE(guest.got<RoomClosedMessage>());
    EXPECT_EQ(guest.all<RoomClosedMessage>().front().reason, RoomCloseReason::HostLeft);
    EXPECT_EQ(server->room(code), nullptr);
}

TEST_F(Loopback, ABotOpensARoomAndStartsItOnceItsGuestIsReady) {
    // An empty room name makes the bot open a room of its own. Its code is known once the server
    // has answered, which is why the guest is added after host.room() is filled.
    RemoteRaceBot& host = addBot("Hannah", 1, "");
    host.startWithPeople = 2;
    runUntil([&] { return !host.room().empty(); }, 600);
    ASSERT_FALSE(host.room().empty());
    // Half a second of game time with the host alone. It must stay in the lobby, since
    // startWithPeople asks for two.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(host.state(), RemoteRaceBot::State::InRoom) << "it waits for its guest";
    RemoteRaceBot& guest = addBot("Gus", 2, host.room());
    runUntil([&] {
        return host.state() == RemoteRaceBot::State::Finished &&
               guest.state() == RemoteRaceBot::State::Finished;
    });
    ASSERT_EQ(host.state(), RemoteRaceBot::State::Finished);
    ASSERT_EQ(guest.state(), RemoteRaceBot::State::Finished);
    ASSERT_TRUE(host.tournament());
    EXPECT_EQ(host.tournament()->standings.size(), 2u);
    EXPECT_EQ(*host.tournament(), *guest.tournament());
}

TEST_F(Loopback, AnOpenRoomLeftByEveryoneMidTournamentTakesNewPeopleAtOnce) {
    TestClient& ann = joinTestRoom("Ann");
    ann.net.send(SetReadyMessage{true});
    runUntil([&] { return ann.got<RaceStartedMessage>(); });
    ann.net.send(LeaveRoomMessage{});
    // Ann was the one person there and left by message, so no seat is held and the tournament ends
    // at once instead of being raced out by computers.
    runUntil([&] { return testRoom().memberCount() == 0; }, 600);
    EXPECT_FALSE(testRoom().inTournament());
    EXPECT_FALSE(testRoom().racing());
    TestClient& bob = joinTestRoom("Bob");
    ASSERT_TRUE(bob.got<RoomJoinedMessage>()) << "no computer-only rounds to wait for";
    bob.net.send(SetReadyMessage{true});
    runUntil([&] { return bob.got<RaceStartedMessage>(); });
    // Round 1 shows that Bob starts a new tournament and does not enter a later round of the one
    // Ann left.
    EXPECT_EQ(bob.all<RaceStartedMessage>().front().round, 1);
}
