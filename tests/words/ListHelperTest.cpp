/*
 * Checks the shuffle and the weighted draw of ListHelper, whose generator is static state that
 * outlives a single call. Tests that draw numbers first fix that state with seed(), or tie it to
 * the engine's random stream with reset(). Frequencies are counted over thousands of rounds and
 * compared within a tolerance, while empty lists and unusable weights are checked exactly.
 */
#include "src/words/ListHelper.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

using lanes::ListHelper;
using lanes::WeightedValue;

TEST(ListHelper, ShuffleReachesEveryOrderEquallyOften) {
    ListHelper::seed(7);
    std::map<std::vector<int>, int> seen;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        std::vector<int> list = {0, 1, 2};
        ListHelper::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u); // a shuffle that never leaves an item in place would reach only 2
    for (const auto& [order, times] : seen) {
        // Each of the 6 orders is expected 1000 times, and the tolerance accepts 850 to 1150.
        EXPECT_NEAR(times, rounds / 6, rounds / 6 * 0.15);
    }
}

TEST(ListHelper, ShuffleKeepsTheItemsAndRepeatsWithTheSameSeed) {
    std::string first = "ABCDEFGHIJKLMNOPRSTVW";
    std::string second = first;
    ListHelper::seed(42);
    ListHelper::Shuffle(first);
    ListHelper::seed(42);
    ListHelper::Shuffle(second);
    EXPECT_EQ(first, second);
    // Without this check a shuffle that does nothing would pass the comparison above.
    EXPECT_NE(first, "ABCDEFGHIJKLMNOPRSTVW");
    // The letters start in ascending order, so sorting restores the text only if none was lost or
    // doubled.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, "ABCDEFGHIJKLMNOPRSTVW");

    std::vector<int> empty;
    ListHelper::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(ListHelper, AfterAResetTheGeneratorStartsAgainFromTheEnginesRandomStream) {
    const auto shuffledAfterSeeding = [](std::uint64_t engineSeed) {
        // The engine's stream has to be set before reset(), because the new generator starts from
        // it.
        engine::Random::initState(engineSeed);
        ListHelper::reset();
        std::string letters = "ABCDEFGHIJKLMNOPRSTVW";
        ListHelper::Shuffle(letters);
        return letters;
    };
    const std::string first = shuffledAfterSeeding(9);
    ListHelper::seed(1); // a game in between draws from a generator of its own
    std::string other = first;
    ListHelper::Shuffle(other);
    EXPECT_EQ(shuffledAfterSeeding(9), first);
    EXPECT_NE(shuffledAfterSeeding(10), first);
}

TEST(ListHelper, GetRandomElementDrawsInProportionToTheWeights) {
    ListHelper::seed(11);
    const std::vector<WeightedValue<std::string>> list = {{1.0f, "rare"}, {0.0f, "never"}, {3.0f, "common"}};
    std::map<std::string, int> drawn;
    const int rounds = 8000;
    for (int i = 0; i < rounds; ++i) {
        const auto element = ListHelper::GetRandomElement(list);
        ASSERT_TRUE(element.has_value());
        ++drawn[element->value];
    }
    EXPECT_EQ(drawn.count("never"), 0u);
    // The weights add up to 4, so "rare" is expected 2000 times, give or take 200, and "common"
    // 6000 times, give or take 300.
    EXPECT_NEAR(drawn["rare"], rounds / 4, rounds / 4 * 0.1);
    EXPECT_NEAR(drawn["common"], rounds * 3 / 4, rounds * 3 / 4 * 0.05);
}

TEST(ListHelper, GetRandomElementOfAnEmptyListIsNone) {
    EXPECT_FALSE(ListHelper::GetRandomElement(std::vector<WeightedValue<int>>{}).has_value());
}

TEST(ListHelper, GetRandomElementWithoutAPositiveWeightIsNoneAndNoChanceIsNeverDrawn) {
    ListHelper::seed(3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(
        ListHelper::GetRandomElement(std::vector<WeightedValue<int>>{{0.0f, 1}, {0.0f, 2}}).has_value());
    EXPECT_FALSE(
        ListHelper::GetRandomElement(std::vector<WeightedValue<int>>{{-2.0f, 1}, {nan, 2}}).has_value());

    // Only the last item has a positive weight. A NaN that got into the sum of the weights would
    // make the sum NaN too, and every comparison with it false.
    const std::vector<WeightedValue<int>> list = {{-5.0f, 1}, {nan, 2}, {0.5f, 3}};
    for (int i = 0; i < 200; ++i) {
        const auto element = ListHelper::GetRandomElement(list);
        ASSERT_TRUE(element.has_value());
        EXPECT_EQ(element->value, 3);
    }
}
