#pragma once

#include "util/Installed.h"

#include <cstdint>

// The battle grid's cells as the ground snap reads them: the element type (the low 7 bits of the cell word) under
// a point. The battle grid installs its own while it exists; without a battle this base class answers from the
// environment's terrain-logic grid, whose cells the battle grid is built from.
class GroundCells {
public:
    static constexpr std::int32_t kOutside = -1;

    virtual ~GroundCells() = default;
    // kOutside for a point outside the grid.
    virtual std::int32_t ElementTypeAt(float x, float z) const;
};

inline QN_Util::Installed<GroundCells> groundCells;

// The installed grid, or the terrain-logic grid's answer.
GroundCells& Ground();
