/*
 * Builds the battle's grids from the terrain map, registers this object with the systems that
 * query them, and undoes both in TearDown. SetUp runs TearDown first, so a second set-up starts
 * from nothing. Once installed, world code reads and changes cells through the overrides here, by
 * world point or by cell index. Shots, vehicle damage and casualties are passed on to the
 * functions that handle them, and the step's timed work reaches the squares, occupancy and shots
 * the same way.
 */
#include "combat/CombatGrids.h"

#include "battle/records/ShellSoldier.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponTable.h"
#include "combat/CellTests.h"
#include "combat/CellWord.h"
#include "combat/GridSightFan.h"
#include "combat/LineOfSight.h"
#include "combat/Shots.h"
#include "combat/TeamRecordOps.h"
#include "combat/UnitMovement.h"
#include "combat/VehicleDamage.h"
#include "gamedata/DatabaseLookups.h"
#include "shell/base/SharedState.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <cmath>

namespace combat {

// The fallback is one shared object that is never set up here, so its Exists is false. Callers get
// a writable reference and must not build it, or every later call without installed grids would
// see a battlefield.
CombatGrids& installed_grids() {
    static CombatGrids none;
    CombatGrids* grids = battleGrids.Get();
    return grids != nullptr ? *grids : none;
}

// The hooks hold this object, so they have to be withdrawn before it goes.
CombatGrids::~CombatGrids() {
    TearDown();
}

bool CombatGrids::SetUp(const TerrainLogicGrid& map, const HeightField* heights, std::string& message) {
    TearDown();
    // A refused size needs no clean-up, since TearDown has just run and nothing has been built or
    // installed yet.
    if (cells.init_size(map.Columns(), map.Rows(), message) == 0) {
        return false;
    }
    squares.build(cells.cols, cells.rows, blocks);
    // Squares take their size from the cols and rows that init_size has just set.
    cells.transform.origin = map.Origin();
    if (!cells.build_cells(map, heights, message)) {
        TearDown();
        return false;
    }
    cells.mineShots = this;
    occupancy.Build(cells);
    // The pointer is copied here, so a test that lends its own units must set them before SetUp;
    // changing units later leaves occupancy with the old ones.
    occupancy.occupants = units;
    paths.display = &pathLines;
    // Hooks go in only after every grid is built, so no outside query meets a half-made one, and
    // installed_ is set once all of them are in.
    groundCells.Install(*this);
    buildingGrid.Install(*this);
    battle::supportImpacts.Install(*this);
    fireAreaEffects.Install(*this);
    coverGrid.Install(*this);
    QN_Util::stateHashContributors[static_cast<std::size_t>(QN_Util::StateHashSlot::Combat)].Install(*this);
    installed_ = true;
    return true;
}

void CombatGrids::TearDown() {
    // Hooks come out before the memory is freed, so no query reaches emptied grids. The flag skips
    // this part when nothing was installed, while the frees below still run, which is how a failed
    // build_cells gets its squares and blocks released.
    if (installed_) {
        groundCells.Remove(*this);
        buildingGrid.Remove(*this);
        battle::supportImpacts.Remove(*this);
        fireAreaEffects.Remove(*this);
        coverGrid.Remove(*this);
        QN_Util::stateHashContributors[static_cast<std::size_t>(QN_Util::StateHashSlot::Combat)].Remove(*this);
        installed_ = false;
    }
    // The path lines are bound to cells, so they go while the cells still stand, and the searches
    // then lose their display.
    pathLines.RemoveAll();
    paths.display = nullptr;
    occupancy.Free();
    cells.free();
    squares.free();
    blocks.free();
}

void CombatGrids::UpdateShots() {
    update_shots(shell::StepMs);
}

void CombatGrids::FreeShots() {
    free_shots();
}

void CombatGrids::apply_support_impact(std::int32_t weaponRow, std::int32_t kind, const engine::Vector3& point,
                                       battle::soldier* unitHit) {
    // The prefix picks the free function; without it the member would call itself.
    // apply_area_effect below needs it for the same reason.
    combat::apply_support_impact(weaponRow, kind, point, unitHit);
}

void CombatGrids::apply_area_effect(const engine::Vector3& centre, float radius) {
    combat::apply_area_effect(centre, radius);
}

void CombatGrids::StartMineShot(const engine::Vector3& point) {
    create_shot(RV_GameSystem::FindWeaponIndex(battle::kMineShotId), point, point, 0, false, battle::kNone);
}

// Any value other than 0 turns to 0, so 5 becomes 0 and then 1. The byte lies on the soldier
// himself, so no vehicle record is looked up.
void CombatGrids::ToggleVehicleFlag(shell::Soldier& soldier) {
    battle::soldier& member = battle::soldier_of(soldier);
    member.vehicle_flag = member.vehicle_flag != 0 ? 0 : 1;
}

void CombatGrids::SetVehicleDestroyed(shell::Soldier& soldier) {
    if (battle::team_record* record = team_record_of(battle::soldier_of(soldier))) {
        set_destroyed(*record);
    }
}

bool CombatGrids::VehicleImmobilised(const shell::Soldier& soldier) const {
    const battle::team_record* record = team_record_of(battle::soldier_of(soldier));
    return record != nullptr && record->immobilized != 0;
}

void CombatGrids::SetVehicleImmobilised(shell::Soldier& soldier) {
    if (battle::team_record* record = team_record_of(battle::soldier_of(soldier))) {
        set_immobilized(*record);
    }
}

void CombatGrids::DecayGrid() {
    if (Exists()) {
        squares.decay(blocks);
    }
}

void CombatGrids::MarkAllOccupancy() {
    if (Exists() && units != nullptr) {
        occupancy.MarkAll(*units);
    }
}

void CombatGrids::FallCasualty(shell::Soldier& soldier) {
    UnitMovement(*this).fall_casualty(battle::soldier_of(soldier));
}

std::int32_t CombatGrids::ElementTypeAt(float x, float z) const {
    if (!Exists()) {
        return kOutside;
    }
    // Floored, as the ground snap counts cells: a point just before the origin lies outside.
    const float column = std::floor((x - cells.transform.origin.x) * grid_transform::kCellsPerUnit);
    const float row = std::floor((z - cells.transform.origin.z) * grid_transform::kCellsPerUnit);
    // Written as a negated in-range test so that a NaN, which fails every comparison, comes out as
    // outside. It also keeps huge values from reaching the integer casts below, where they would
    // be undefined.
    if (!(column >= 0.0f && column < cells.x_limit && row >= 0.0f && row < cells.z_limit)) {
        return kOutside;
    }
    return cell_word::Element(
        cells.word(cells.index_of(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row))));
}

bool CombatGrids::on_battlefield(const engine::Vector3& point) const {
    return ElementTypeAt(point.x, point.z) != kOutside;
}

// A span owns nothing, so the cells are copied out and the caller's list does not depend on the
// grid's storage.
std::vector<std::int32_t> CombatGrids::SquareCells(const engine::Vector3& point, std::int32_t side) {
    const std::span<const std::int32_t> cellsAround = cells.footprint_cells(point, side, 0, 0);
    return {cellsAround.begin(), cellsAround.end()};
}

// The burning bit lies just above the element bits, so the type survives: 0x11 becomes 0x91 and
// still reads as element 17. Unlike SetElement, this does not call cells_changed.
void CombatGrids::SetBurning(std::int32_t cell, bool on) {
    if (cell < 0 || cell >= cells.cell_count) {
        return;
    }
    std::uint32_t& word = cells.word(cell);
    word = on ? word | cell_word::kBurning : word & ~cell_word::kBurning;
}

// Smoke, unit marks, height and burning are kept; only the low seven bits change. A type above 127
// is cut to them, so 130 is stored as 2.
void CombatGrids::SetElement(std::int32_t cell, std::int32_t type) {
    if (cell < 0 || cell >= cells.cell_count) {
        return;
    }
    std::uint32_t& word = cells.word(cell);
    word = (word & ~cell_word::kElementMask) | (static_cast<std::uint32_t>(type) & cell_word::kElementMask);
    // With cols at 100, cell 305 splits into x 3 and z 5, and cells_changed receives 3, 4, 5, 6 to
    // bring what depends on that cell up to date.
    const std::int32_t x = cell / cells.cols;
    const std::int32_t z = cell % cells.cols;
    cells.cells_changed({x, x + 1, z, z + 1});
}

// Off the map, kOutside goes straight into element_value, so the 0 given there rests on how that
// function answers a type outside the table.
std::int32_t ground_value(const engine::Vector3& point, int slot) {
    const CombatGrids* grids = battleGrids.Get();
    if (grids == nullptr) {
        return 0;
    }
    return grids->cells.element_value(grids->ElementTypeAt(point.x, point.z), slot);
}

// The shots are not members of this class, so a free function adds them.
void CombatGrids::AddToStateHash(QN_Util::StateHasher& hasher) const {
    cells.AddToStateHash(hasher);
    squares.AddToStateHash(hasher);
    blocks.AddToStateHash(hasher);
    occupancy.AddToStateHash(hasher);
    add_shots_to_state_hash(hasher);
}

bool CombatGrids::LineClearance(const engine::Vector3& from, const engine::Vector3& to, float& distance) const {
    std::int32_t scratch = 0;
    return combat::line_clearance(cells, from, to, distance, scratch);
}

std::unique_ptr<SightFan> CombatGrids::MakeSightFan(std::span<const engine::Vector3> points) const {
    return std::make_unique<GridSightFan>(cells, points);
}

// The constant is measured from the map's origin, so its height is added: an origin at y 2 raises
// the result by 2.
float CombatGrids::FlatGround() const {
    return battle_grid::kFlatGround + cells.transform.origin.y;
}

std::int32_t CombatGrids::HeadingSector(float heading) const {
    return heading_to_octant(heading);
}

// A cell outside the grid gives 0, which a caller cannot tell from a slot that holds 0.
std::int32_t CombatGrids::ElementValue(std::int32_t cell, std::int32_t slot) const {
    if (cell < 0 || cell >= cells.cell_count) {
        return 0;
    }
    return cells.element_value(cell_word::Element(cells.word(cell)), slot);
}

} // namespace combat
