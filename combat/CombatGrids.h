#pragma once

#include "combat/BattleGrid.h"
#include "combat/BattleUnits.h"
#include "combat/OccupancyGrid.h"
#include "combat/OverlayPathLines.h"
#include "combat/PathSearch.h"
#include "combat/SquareGrid.h"
#include "shell/base/Neighbours.h"
#include "util/Installed.h"
#include "util/StateHash.h"
#include "world/buildings/BuildingGrid.h"
#include "world/cover/CoverGrid.h"
#include "world/terrain/GroundCells.h"

#include <string>

class HeightField;
class TerrainLogicGrid;

namespace combat {

// The battle's grids together: made at battle set-up from the terrain map, freed at tear-down. While they exist
// they answer the ground snap's cell lookups, the buildings' cell marks and the cover map's walks and feed the
// battle-state digest; the
// shell's step reaches their timed passes through the combat services.
class CombatGrids : public shell::CombatServices,
                    public GroundCells,
                    public BuildingGrid,
                    public CoverGrid,
                    public QN_Util::StateHashContributor {
public:
    CombatGrids() = default;
    CombatGrids(const CombatGrids&) = delete;
    CombatGrids& operator=(const CombatGrids&) = delete;
    ~CombatGrids() override;

    // The sizes, the squares and blocks, the cells and the occupancy, in that order. False with a message, leaving
    // no grid, for a map that is not square or holds ground below 0.
    bool SetUp(const TerrainLogicGrid& map, const HeightField* heights, std::string& message);
    void TearDown();
    bool Exists() const { return cells.built(); }

    // The decay on the game clock, when the grid exists.
    void DecayGrid() override;
    // Every mark made again from the battle's units, when both exist.
    void MarkAllOccupancy() override;
    // The developer's click: the soldier falls as a casualty.
    void FallCasualty(shell::Soldier& soldier) override;

    std::int32_t ElementTypeAt(float x, float z) const override;
    std::vector<std::int32_t> SquareCells(const engine::Vector3& point, std::int32_t side) override;
    void SetBurning(std::int32_t cell, bool on) override;
    void SetElement(std::int32_t cell, std::int32_t type) override;

    std::int32_t LineLength() const override { return cells.cols; }
    std::int32_t LineCount() const override { return cells.rows; }
    engine::Vector3 Origin() const override { return cells.transform.origin; }
    float FlatGround() const override;
    std::int32_t SightCost() const override { return cells.weather_sight_cost; }
    void SetSightCost(std::int32_t cost) override { cells.weather_sight_cost = cost; }
    // The walk keeps its opacity in a scratch value: no soldier is read or written.
    bool LineClearance(const engine::Vector3& from, const engine::Vector3& to, float& distance) const override;
    std::int32_t HeadingSector(float heading) const override;
    std::int32_t ElementValue(std::int32_t cell, std::int32_t slot) const override;
    // Cell words, squares, blocks, the decay timer and occupancy cells.
    void AddToStateHash(QN_Util::StateHasher& hasher) const override;

    battle_grid cells;
    square_grid squares;
    block_grid blocks;
    OccupancyGrid occupancy;
    PathSearch paths;
    // Where the searches draw while the grids exist.
    OverlayPathLines pathLines{cells};
    // The battle's soldiers as the grids see them: the loaded battle's, unless a test lends its own.
    GridUnits* units = &battleUnits_;

private:
    BattleUnits battleUnits_;
    bool installed_ = false;
};

// The program's grids, for the battle's set-up and tear-down to make and free.
inline QN_Util::Installed<CombatGrids> battleGrids;

} // namespace combat
