#pragma once

#include "util/Installed.h"

#include <cstdint>

// The battle grid's cells as the ground snap reads them: the element type (the low 7 bits of the cell word) under
// a point. The battle grid installs its own while it exists.
class GroundCells {
public:
    static constexpr std::int32_t kOutside = -1;

    virtual ~GroundCells() = default;
    // kOutside for a point outside the grid.
    virtual std::int32_t ElementTypeAt(float x, float z) const = 0;
};

inline QN_Util::Installed<GroundCells> groundCells;

// The installed grid; without a battle, the environment's terrain-logic grid, whose cells the battle grid is built
// from (kOutside everywhere without one).
const GroundCells& Ground();
