#include "src/net/Room.h"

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
    const std::vector<Round> none = Room::tournamentFor({}, 3);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none.front().playersInRound, 5);
    EXPECT_EQ(none.front().playersAdvancing(), 1);
}
