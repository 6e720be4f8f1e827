#pragma once

#include "combat/CombatGrids.h"
#include "world/cover/CoverGrid.h"
#include "world/land/LandSystem.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <string>

namespace coverkit {

// A world's land and terrain-logic grid read from its file, and the battle grid the game makes of them for a
// battle, installed (with the walk the cover map takes) while this lives. Nothing else of the world is read.
class WorldGround {
public:
    // False with a message when the file holds no land and grid, or the grid refuses them.
    bool Load(const char* worldPath, std::string& message);

    const HeightField* Heights() const { return land_.GetHeightField(); }
    // The battle grid, as the cover map reads it.
    CoverGrid& Grid() { return grids_; }

private:
    LandSystemClass land_{nullptr};
    TerrainLogicGrid terrain_;
    combat::CombatGrids grids_;
};

} // namespace coverkit
