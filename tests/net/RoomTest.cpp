/*
 * Checks two promises of Room: the number of people decides how much of the game's tournament is
 * raced, and the message that starts a race stays within the codec's size limit. The second test
 * needs no network. It hands the room its Services as lambdas, lets clients join and get ready,
 * then advances time until the room is racing. What the room sends lands in a list, which the test
 * encodes and decodes again.
 */
#include "src/net/Room.h"

#include "src/net/MessageCodec.h"

#include <gtest/gtest.h>

using namespace lanes;

TEST(Room, ARoomRacesOneRoundOfTheGamesTournamentPerPerson) {
    // The game's standard tournament: five rounds, the last one the final.
    const std::vector<Round> game{Round{985, 1008, 5, 2}, Round{480, 620, 5, 2}, Round{150, 240, 4, 1},
                                  Round{30, 60, 4, 2}, Round{5, 5, 5, 4}};
    struct Case {
        int people;
        std::size_t rounds;
        int firstLanes;
        int firstAdvancing;
    };
    // Rounds are taken from the end of the list, one per person, but at least one and at most all
    // five. Three people get the last three and so begin at Round{150, 240, 4, 1}, where four
    // lanes less one leaves three advancing.
    const Case cases[] = {
        {0, 1, 5, 1}, {1, 1, 5, 1}, {2, 2, 4, 2}, {3, 3, 4, 3}, {4, 4, 5, 3}, {5, 5, 5, 3}, {9, 5, 5, 3},
    };
    for (const Case& c : cases) {
        const std::vector<Round> rounds = Room::tournamentFor(game, c.people);
        ASSERT_EQ(rounds.size(), c.rounds) << c.people << " people";
        EXPECT_EQ(rounds.front().playersInRound, c.firstLanes) << c.people << " people";
        EXPECT_EQ(rounds.front().playersAdvancing(), c.firstAdvancing) << c.people << " people";
        EXPECT_EQ(rounds.back().playersAdvancing(), 1) << "the last round is the final";
        EXPECT_GE(rounds.front().playersInRound, std::min(c.people, Room::LANES))
            << "the first holds everyone";
    }
    // With no rounds to choose from, the room still supplies a final: five lanes, one advancing.
    const std::vector<Round> none = Room::tournamentFor({}, 3);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none.front().playersInRound, 5);
    EXPECT_EQ(none.front().playersAdvancing(), 1);
}

// Five long names of four-byte characters and eight long wall titles would make the race's start
// longer than a message may be; the room shortens them so that everyone still sees the race begin.
TEST(Room, ARaceStartWithLongNamesAndTitlesStillFitsInOneMessage) {
    // Declared ahead of the room because the send callback keeps a reference to it: locals are
    // destroyed in reverse order, so the list outlives the room.
    std::vector<std::pair<int, Message>> sent;
    Room::Services services;
    services.send = [&sent](int client, const Message& message) { sent.emplace_back(client, message); };
    services.planRace = [] {
        RacePlan plan;
        plan.letter = 'S';
        for (int id = 1; id <= 8; ++id) {
            plan.categories.push_back(Category{.Id = id, .Title = std::string(64, 'T')});
        }
        return plan;
    };
    services.validate = [](const Category&, const std::string&) { return std::string(); };
    services.computerName = [] { return std::string("Computer"); };
    Room room("LONGNAMES", std::nullopt, services, 7);
    room.peopleToStart = Room::MAX_PEOPLE;
    std::string longName;
    for (int letter = 0; letter < 20; ++letter) {
        longName += "\xF0\x9F\x98\x80"; // a face: four bytes
    }
    for (int client = 1; client <= Room::MAX_PEOPLE; ++client) {
        ASSERT_FALSE(room.join(client, longName).has_value());
    }
    for (int client = 1; client <= Room::MAX_PEOPLE; ++client) {
        room.handle(client, SetReadyMessage{true});
    }
    // At most 20 steps of 0.05 are taken, so a race that never starts fails the assertion below
    // instead of looping for ever.
    for (int step = 0; step < 20 && !room.racing(); ++step) {
        room.advance(0.05f);
    }
    ASSERT_TRUE(room.racing());
    int starts = 0;
    for (const auto& [client, message] : sent) {
        const auto* started = std::get_if<RaceStartedMessage>(&message);
        if (started == nullptr) {
            continue;
        }
        ++starts;
        const std::vector<std::uint8_t> bytes = MessageCodec::encode(message);
        EXPECT_LE(bytes.size(), MessageCodec::MAX_MESSAGE_BYTES) << "client " << client;
        const std::optional<Message> decoded = MessageCodec::decode(bytes);
        ASSERT_TRUE(decoded.has_value()) << "client " << client << " can read its race's start";
        ASSERT_EQ(started->racers.size(), 5u);
        for (const RaceRacerInfo& racer : started->racers) {
            if (racer.computer) {
                continue;
            }
            EXPECT_FALSE(racer.name.empty());
            // Each character of the long name takes four bytes, so a length divisible by four
            // shows a whole-character cut, and the comparison after it shows that only the tail
            // was dropped.
            EXPECT_EQ(racer.name.size() % 4, 0u) << "cut between characters, never inside one";
            EXPECT_EQ(longName.compare(0, racer.name.size(), racer.name), 0);
        }
    }
    EXPECT_EQ(starts, Room::MAX_PEOPLE);
}
