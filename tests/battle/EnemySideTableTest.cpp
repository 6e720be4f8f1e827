/*
 * Checks the bounds of the enemy table: cells inside start at 0 and keep what is set, while writes
 * outside are refused.
 */
#include "battle/records/EnemySideTable.h"

#include <gtest/gtest.h>

namespace battle {
namespace {

TEST(EnemySideTableTest, IsFourByFourAndRefusesWritesOutside) {
    EnemySideTable table;
    EXPECT_EQ(table.Get(3, 3), 0);
    EXPECT_TRUE(table.Set(1, 0, 2));
    EXPECT_EQ(table.Get(1, 0), 2);
    struct Outside {
        std::int32_t side, slot;
    };
    // Each index is tried just below and just above the range 0 to 3.
    for (const Outside cell : {Outside{-1, 0}, Outside{4, 0}, Outside{0, -1}, Outside{0, 4}, Outside{100, 100}}) {
        EXPECT_FALSE(table.Set(cell.side, cell.slot, 7)) << cell.side << "," << cell.slot;
        EXPECT_EQ(table.Get(cell.side, cell.slot), EnemySideTable::kNoEnemies);
    }
}

} // namespace
} // namespace battle
