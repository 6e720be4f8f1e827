#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>
#include <vector>

// The battle grid as the buildings reach it: its cells are the terrain-logic grid's, indexed column x columns + row.
// The battle's grids install their own while they exist; without a battle there is no grid, so no building finds its
// cells and nothing is marked.
class BuildingGrid {
public:
    virtual ~BuildingGrid() = default;
    // The side x side square of cells around the point (heading 0), shifted inward at the map's edges, in the
    // grid's order.
    virtual std::vector<std::int32_t> SquareCells(const engine::Vector3& point, std::int32_t side) = 0;
    // Sets or clears the cell word's burning flag (0x80).
    virtual void SetBurning(std::int32_t cell, bool on) = 0;
    // The cell word's element (its low 7 bits) becomes the type's low 7 bits; the other bits stay.
    virtual void SetElement(std::int32_t cell, std::int32_t type) = 0;
};

inline QN_Util::Installed<BuildingGrid> buildingGrid;
