/*
 * Drives a ServerRace frame by frame and checks its rules for walls, boosts, skips, places and the
 * time limit. The fixture puts a person in lane 0 and a computer in lane 1, and the race's
 * callbacks turn what happens into one list of short strings, so a test can compare both content
 * and order. Tests first advance time until a racer stands at a wall and then act, because an
 * answer counts only for the wall its racer is at.
 */
#include "src/net/ServerRace.h"

#include <gtest/gtest.h>
#include <map>

using namespace lanes;

namespace {

// The word data of the tests: the stored form of each known answer (upper-cased as the wall asks).
std::string fruitsAndAnimals(const Category& category, const std::string& answer) {
    // The key pairs the category with the answer, so a word is known only at its own wall: "BEAR"
    // is found for category 2 but not for 1. The misspelt "BANNANA" maps to the same stored form
    // as "BANANA".
    static const std::map<std::pair<int, std::string>, std::string> known{{{1, "BANANA"}, "Banana"},
                                                                          {{1, "BANNANA"}, "Banana"},
                                                                          {{2, "BEAR"}, "Bear"},
                                                                          {{2, "BADGER"}, "Badger"}};
    const auto it = known.find({category.Id, answer});
    return it == known.end() ? std::string() : it->second;
}

ServerRace::Pace quickPace() {
    ServerRace::Pace pace;
    pace.computerWaitMin = 1;
    pace.computerWaitMax = 2;
    return pace;
}

struct RaceFixture : ::testing::Test {
    ServerRace race{'B',
                    {Category{1, "Fruits", {}, {}}, Category{2, "Animals", {}, {}}},
                    {ServerRace::Racer{.name = "Ann"}, ServerRace::Racer{.name = "Rick", .computer = true}},
                    7,
                    fruitsAndAnimals,
                    quickPace()};
    std::vector<std::string> events;

    void SetUp() override {
        race.onWallReached = [this](int lane, int wall) { events.push_back(fmt(lane, "reached", wall)); };
        race.onAnswerChecked = [this](int lane, int wall, const AnswerOutcome& outcome) {
            events.push_back(fmt(lane, outcome.accepted() ? "accepted " + outcome.entry : "rejected", wall));
        };
        race.onWallOpened = [this](int lane, int wall, bool skipped) {
            events.push_back(fmt(lane, skipped ? "skipped" : "opened", wall));
        };
        race.onRacerFinished = [this](int lane, int place) {
            events.push_back(fmt(lane, "finished", place));
        };
    }

    static std::string fmt(int lane, const std::string& what, int number) {
        return std::to_string(lane) + " " + what + " " + std::to_string(number);
    }

    // Runs at 60 frames a second until `done` holds, for at most `seconds`.
    template <typename Done> void runUntil(Done done, float seconds = 120) {
        // The condition is tested before each advance, so the race stops in the very frame that
        // fulfils it. Running out of time (7200 frames by default) is silent, so a test that
        // depends on the condition has to check it afterwards.
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) {
            race.advance(1.0f / 60);
        }
    }

    const ServerRace::Racer& ann() const { return race.racers()[0]; }
};

} // namespace

TEST_F(RaceFixture, AWallOpensOnlyForAnAcceptedAnswerAtIt) {
    runUntil([&] { return ann().atWall == 1; });
    ASSERT_EQ(ann().atWall, 1);
    EXPECT_FLOAT_EQ(ann().position, 10.0f);

    EXPECT_FALSE(race.submitAnswer(0, 2, "Bear")) << "an answer for a wall ahead is ignored";
    EXPECT_FALSE(race.submitAnswer(1, 1, "Banana")) << "a computer racer's lane takes no answers";
    // True means that the answer was checked, not that it was right: "Pear" is rejected and the
    // wall stays shut.
    EXPECT_TRUE(race.submitAnswer(0, 1, "Pear"));
    EXPECT_EQ(ann().atWall, 1);
    EXPECT_TRUE(race.submitAnswer(0, 1, "bannana"));
    EXPECT_EQ(ann().atWall, 0);
    EXPECT_EQ(ann().wallsOpened, 1);
    // The two ignored submissions leave no trace here, while the rejected one does. Both racers
    // reach the wall in the same frame, reported in lane order, and Rick has not answered yet
    // because no time passes after that.
    EXPECT_EQ(events, (std::vector<std::string>{"0 reached 1", "1 reached 1", "0 rejected 1",
                                                "0 accepted Banana 1", "0 opened 1"}));
}

TEST_F(RaceFixture, AnAcceptedWordBoostsTheRacer) {
    runUntil([&] { return ann().atWall == 1; });
    race.submitAnswer(0, 1, "banana");
    race.advance(1.0f);
    // Four units a second, plus a boost of five fading from five.
    EXPECT_GT(ann().position, 10.0f + 4.0f + 4.0f);
    // Without a boost the racer would stand at 14 after this second. The bounds of 18 and 19.1
    // therefore leave between 4 and 5.1 units for the boost.
    EXPECT_LT(ann().position, 10.0f + 4.0f + 5.0f + 0.1f);
}

TEST_F(RaceFixture, ASkipIsGrantedOncePerRace) {
    runUntil([&] { return ann().atWall == 1; });
    EXPECT_TRUE(race.skipWall(0, 1));
    runUntil([&] { return ann().atWall == 2; });
    EXPECT_FALSE(race.skipWall(0, 2));
    EXPECT_EQ(ann().atWall, 2);
}

TEST_F(RaceFixture, PlacesFollowTheCrossingOrderAndAComputerTakesOverALeftLane) {
    runUntil([&] { return ann().atWall == 1; });
    // Nobody submits an answer from here on, so the race can finish only if the computer opens the
    // remaining walls in Ann's lane.
    race.handToComputer(0);
    runUntil([&] { return race.finished(); });
    ASSERT_TRUE(race.finished());
    ASSERT_EQ(race.finishOrder().size(), 2u);
    for (int place = 1; place <= 2; ++place) {
        EXPECT_EQ(
            race.racers()[static_cast<std::size_t>(race.finishOrder()[static_cast<std::size_t>(place - 1)])]
                .place,
            place);
    }
    EXPECT_FALSE(race.submitAnswer(0, 1, "banana"));
}

TEST_F(RaceFixture, TheTimeLimitPlacesTheRacersStillOutByTheirProgress) {
    ServerRace::Pace pace = quickPace();
    pace.timeLimit = 20;
    ServerRace stuck('B', {Category{1, "Fruits", {}, {}}},
                     {ServerRace::Racer{.name = "Ann"}, ServerRace::Racer{.name = "Bob"}}, 1,
                     fruitsAndAnimals, pace);
    // Thirty seconds of frames exceed the limit of 20, so the limit has to end the race. Ann never
    // answers and stays at the wall, while Bob's answer takes him past it, which puts lane 1 ahead
    // of lane 0.
    for (int frame = 0; frame < 60 * 30 && !stuck.finished(); ++frame) {
        stuck.advance(1.0f / 60);
        if (stuck.racers()[1].atWall == 1) {
            stuck.submitAnswer(1, 1, "banana");
        }
    }
    ASSERT_TRUE(stuck.finished());
    EXPECT_EQ(stuck.finishOrder(), (std::vector<int>{1, 0}));
}
