#pragma once

#include "battle/records/SupportImpacts.h"
#include "combat/BattleGrid.h"
#include "combat/BattleUnits.h"
#include "combat/OccupancyGrid.h"
#include "combat/OverlayPathLines.h"
#include "combat/PathSearch.h"
#include "combat/SquareGrid.h"
#include "shell/base/Neighbours.h"
#include "util/Installed.h"
#include "util/StateHash.h"
#include "world/FireAreaEffects.h"
#include "world/buildings/BuildingGrid.h"
#include "world/cover/CoverGrid.h"
#include "world/terrain/GroundCells.h"

#include <string>

class HeightField;
class TerrainLogicGrid;

namespace combat {

// The battle's grids together: made at battle set-up from the terrain map, freed at tear-down. While they exist
// they answer the ground snap's cell lookups, the buildings' cell marks and the cover map's walks and feed the
// battle-state digest; the shell's step reaches their timed passes through the combat services.
class CombatGrids : public shell::CombatServices,
                    public MineShots,
                    public GroundCells,
                    public BuildingGrid,
                    public battle::SupportImpacts,
                    public FireAreaEffects,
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

    // The shots in flight over one step of the shell's step length, and all of them dropped at battle unload.
    void UpdateShots() override;
    void FreeShots() override;
    // The decay on the game clock, when the grid exists.
    void DecayGrid() override;
    // Every mark made again from the battle's units, when both exist.
    void MarkAllOccupancy() override;
    // The developer's clicks: the vehicle's flag byte, its record knocked out or immobilised, the soldier fallen
    // as a casualty. A soldier without a vehicle record is left alone.
    void ToggleVehicleFlag(shell::Soldier& soldier) override;
    void SetVehicleDestroyed(shell::Soldier& soldier) override;
    bool VehicleImmobilised(const shell::Soldier& soldier) const override;
    void SetVehicleImmobilised(shell::Soldier& soldier) override;
    void FallCasualty(shell::Soldier& soldier) override;
    // The scenario's support-fire strikes and the fires that start, while the grids exist.
    void apply_support_impact(std::int32_t weaponRow, std::int32_t kind, const engine::Vector3& point,
                              battle::soldier* unitHit) override;
    void apply_area_effect(const engine::Vector3& centre, float radius) override;
    void mark_area(const engine::Vector3& centre, std::int32_t radius) override { cells.mark_area(centre, radius); }
    void unmark_area(const engine::Vector3& centre, std::int32_t radius) override { cells.unmark_area(centre, radius); }
    void set_area_flag(const engine::Vector3& centre, float radius, bool on) override {
        cells.set_area_flag(centre, radius, on);
    }
    bool on_battlefield(const engine::Vector3& point) const override;
    // A mine going off fires the mine weapon's round at the point; a table without that weapon fires nothing.
    void StartMineShot(const engine::Vector3& point) override;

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
    std::unique_ptr<SightFan> MakeSightFan(std::span<const engine::Vector3> points) const override;
    std::int32_t HeadingSector(float heading) const override;
    std::int32_t ElementValue(std::int32_t cell, std::int32_t slot) const override;
    // Cell words, squares, blocks, the decay timer, occupancy cells and the shots in flight.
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

// The installed grids; while none are, grids never built: no battlefield, so a soldier is placed, moved and seen
// without cells, as before the battle grid is made.
CombatGrids& installed_grids();

// The element slot of the ground under the point; 0 without grids or off them.
std::int32_t ground_value(const engine::Vector3& point, int slot);

} // namespace combat
