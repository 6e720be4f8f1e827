#pragma once

#include "util/Installed.h"

#include <cstdint>

// The battle grid's cells as the ground snap reads them: the element type (the low 7 bits of the cell word) under
// a point. The battle grid installs its own when it exists; until then this base class answers as its stand-in,
// from the environment's terrain-logic grid, whose cells the battle grid is built from.
class GroundCells {
public:
    static constexpr std::int32_t kOutside = -1;

    virtual ~GroundCells() = default;
    // kOutside for a point outside the grid.
    virtual std::int32_t ElementTypeAt(float x, float z) const;
};

inline QN_Util::Installed<GroundCells> groundCells;

// The installed grid, or the stand-in.
GroundCells& Ground();
