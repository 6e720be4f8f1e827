#pragma once

#include "combat/CombatGrids.h"
#include "util/GameClock.h"
#include "util/Installed.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace aitest {

class ManualClock : public QN_Util::GameClock {
public:
    std::int32_t GameClockMilliseconds() const override { return now; }
    std::int32_t now = 0;
};

// A battle's square grid of `squares` x `squares` (its owners all nobody) and a game clock the test moves by hand.
class SquareGridTest : public testing::Test {
protected:
    explicit SquareGridTest(std::int32_t squares = 36)
        : gridsInstalled_(combat::battleGrids, grids_), clockInstalled_(QN_Util::gameClock, clock_) {
        grids_.squares.build(squares * combat::square_grid::kCellsPerSquare,
                             squares * combat::square_grid::kCellsPerSquare, grids_.blocks);
    }

    // The owner byte of the square under map cell (column, row).
    std::int8_t& SquareOwner(std::int32_t column, std::int32_t row) {
        return grids_.squares.square(grids_.squares.row_table[static_cast<std::size_t>(column)] + row).owner;
    }

    combat::CombatGrids grids_;
    ManualClock clock_;
    QN_Util::ScopedInstall<decltype(combat::battleGrids)> gridsInstalled_;
    QN_Util::ScopedInstall<decltype(QN_Util::gameClock)> clockInstalled_;
};

} // namespace aitest
