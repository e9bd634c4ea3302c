#include "src/net/SnapshotBuffer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lanes;

namespace {

// A snapshot at `millis` of racers given as {lane, progress in hundredths, wall, place}.
RaceSnapshotMessage at(std::uint32_t millis, std::vector<RacerState> racers) {
    return RaceSnapshotMessage{millis, std::move(racers)};
}

struct SampleCase {
    std::string name;
    std::vector<RaceSnapshotMessage> received;
    float sampledAtSeconds;
    std::vector<SnapshotBuffer::Racer> expected;
};

class SnapshotBufferSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SnapshotBufferSample, PlacesEachRacerWhereTheSnapshotsAroundTheMomentPutIt) {
    const SampleCase& sample = GetParam();
    SnapshotBuffer buffer;
    for (const RaceSnapshotMessage& snapshot : sample.received) {
        buffer.add(snapshot);
    }
    const std::vector<SnapshotBuffer::Racer> racers = buffer.sample(sample.sampledAtSeconds);
    ASSERT_EQ(racers.size(), sample.expected.size());
    for (std::size_t i = 0; i < racers.size(); ++i) {
        EXPECT_EQ(racers[i].lane, sample.expected[i].lane);
        EXPECT_NEAR(racers[i].progress, sample.expected[i].progress, 1e-3f) << "lane " << int(racers[i].lane);
        EXPECT_EQ(racers[i].atWall, sample.expected[i].atWall);
        EXPECT_EQ(racers[i].place, sample.expected[i].place);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotBufferSample,
    ::testing::Values(
        SampleCase{"Between",
                   {at(1000, {{0, 400, 0, 0}, {1, 800, 0, 0}}), at(1050, {{0, 420, 0, 0}, {1, 900, 0, 0}})},
                   1.025f,
                   {{0, 4.1f, 0, 0}, {1, 8.5f, 0, 0}}},
        SampleCase{"OnASnapshot",
                   {at(1000, {{0, 400, 0, 0}}), at(1050, {{0, 420, 0, 0}})},
                   1.05f,
                   {{0, 4.2f, 0, 0}}},
        // Before the first snapshot the racers stand where it has them; nothing is made up.
        SampleCase{"BeforeTheFirst",
                   {at(500, {{0, 200, 0, 0}}), at(550, {{0, 220, 0, 0}})},
                   0.1f,
                   {{0, 2.0f, 0, 0}}},
        // After the newest the racers wait there: guessing ahead would run them through a wall.
        SampleCase{
            "AfterTheLast", {at(500, {{0, 200, 0, 0}}), at(550, {{0, 220, 0, 0}})}, 2.0f, {{0, 2.2f, 0, 0}}},
        // Lost snapshots leave a gap: the racer still glides across it at its average pace.
        SampleCase{"AcrossAGap",
                   {at(1000, {{0, 1000, 0, 0}}), at(1500, {{0, 1200, 1, 0}})},
                   1.1f,
                   {{0, 10.4f, 0, 0}}},
        // A late datagram goes to its place by race time, not to the end.
        SampleCase{"OutOfOrder",
                   {at(1100, {{0, 440, 0, 0}}), at(1000, {{0, 400, 0, 0}}), at(1050, {{0, 420, 0, 0}})},
                   1.075f,
                   {{0, 4.3f, 0, 0}}},
        // A wall and a place are states, not amounts: the earlier snapshot's stand until the next.
        SampleCase{
            "WallAndPlaceFromTheEarlierSnapshot",
            {at(2000, {{0, 1000, 1, 0}, {1, 3000, 0, 0}}), at(2050, {{0, 1000, 0, 0}, {1, 3000, 0, 2}})},
            2.04f,
            {{0, 10.0f, 1, 0}, {1, 30.0f, 0, 0}}},
        SampleCase{"ARacerMissingOnOneSideKeepsTheOther",
                   {at(1000, {{0, 100, 0, 0}}), at(1100, {{0, 200, 0, 0}, {3, 900, 0, 0}})},
                   1.05f,
                   {{0, 1.5f, 0, 0}, {3, 9.0f, 0, 0}}},
        SampleCase{"TheSameMomentTwiceKeepsTheLastCopy",
                   {at(1000, {{0, 100, 0, 0}}), at(1000, {{0, 150, 0, 0}})},
                   1.0f,
                   {{0, 1.5f, 0, 0}}},
        SampleCase{"NothingYet", {}, 1.0f, {}}),
    [](const ::testing::TestParamInfo<SampleCase>& shown) { return shown.param.name; });

TEST(SnapshotBuffer, KeepsOnlyTheNewestSnapshotsAndTellsTheNewestMoment) {
    SnapshotBuffer buffer;
    EXPECT_FALSE(buffer.newestSeconds());
    for (std::uint32_t i = 0; i < SnapshotBuffer::CAPACITY + 10; ++i) {
        buffer.add(at(i * 50, {{0, static_cast<std::uint16_t>(i * 20), 0, 0}}));
    }
    EXPECT_EQ(buffer.size(), SnapshotBuffer::CAPACITY);
    ASSERT_TRUE(buffer.newestSeconds());
    EXPECT_FLOAT_EQ(*buffer.newestSeconds(),
                    static_cast<float>((SnapshotBuffer::CAPACITY + 9) * 50) / 1000.0f);
    // The forgotten start: a moment before the oldest kept snapshot shows that one.
    EXPECT_NEAR(buffer.sample(0)[0].progress, 10 * 20 / 100.0f, 1e-3f);
    buffer.clear();
    EXPECT_TRUE(buffer.sample(1).empty());
}

} // namespace
