/*
 * Fills one pointer-keyed table with 1000 keys, checks what it holds and clears it, three times
 * over. The same keys return in each round with values shifted by the round number.
 */
#include "engine/sdl/PointerTable.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

TEST(PointerTable, KeepsEveryEntryAsItGrowsAndForgetsThemAllOnClear) {
    std::vector<int> keys(1000);
    PointerTable<int> table;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Key 5 holds 5, then 6, then 7, so a stale value would show.
            const auto [value, added] = table.insert(&keys[i], static_cast<int>(i) + round);
            EXPECT_TRUE(added);
            EXPECT_EQ(*value, static_cast<int>(i) + round);
        }
        ASSERT_EQ(table.size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int* value = table.find(&keys[i]);
            ASSERT_NE(value, nullptr) << i;
            EXPECT_EQ(*value, static_cast<int>(i) + round) << "a value from an earlier round came back";
            EXPECT_FALSE(table.insert(&keys[i], -1).second);
        }
        table.clear();
        EXPECT_TRUE(table.empty());
        EXPECT_EQ(table.find(&keys[0]), nullptr);
    }
}
