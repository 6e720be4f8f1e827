#pragma once

#include "util/Installed.h"

#include <cstdint>

// What the victory flags read and write outside the world: the strategic map's cell owners, the combat grids under
// the flags, whether the battle runs and its side events. The battle installs its own while it is set up; without
// it no battle runs: the flags stand neutral on no grid.
class VictoryFlagLinks {
public:
    static constexpr std::int32_t kNeutral = 2;
    // Side events: a victory location captured, and lost.
    static constexpr std::int32_t kCaptured = 2;
    static constexpr std::int32_t kLost = 3;

    virtual ~VictoryFlagLinks() = default;
    // The strategic map's owner of a map cell (column, row): 0, 1 or kNeutral.
    virtual std::int32_t CellOwner(std::int32_t x, std::int32_t z) const = 0;
    // The battle grid's rows and columns, and the square grid's square count; 0 without grids.
    virtual std::int32_t GridRows() const = 0;
    virtual std::int32_t GridColumns() const = 0;
    virtual std::int32_t SquareCount() const = 0;
    virtual void SetSquareOwner(std::int32_t square, std::int32_t owner) = 0;
    // Sets the bits in the occupancy flags of the battle-grid cell (row, column), which the caller has checked.
    virtual void MarkOccupancy(std::int32_t row, std::int32_t column, std::uint8_t bits) = 0;
    // The square's owner from the units standing on it.
    virtual std::int32_t UpdateSquareOwner(std::int32_t square) = 0;
    virtual bool BattleRunning() const = 0;
    virtual void PostSideEvent(std::int32_t type, std::int32_t side) = 0;
};

inline QN_Util::Installed<VictoryFlagLinks> victoryFlagLinks;
