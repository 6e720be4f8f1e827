/*
 * Puts a soldier, gun or vehicle at a point and brings his record into line with the ground and
 * grids there. place grounds the point, works out heading, octant and tilt, moves the models and
 * stores the position, then finds the cell; a cell other than previous_cell goes through
 * enter_cell, which may hit men under a vehicle or set off a mine. Riders behind a vehicle or gun
 * follow through place_mounted, which updates cell and facing without marking occupancy. With no
 * grids installed the cell work is skipped and the rest still happens.
 */
#include "combat/SoldierPlacement.h"

#include "battle/records/BattleMessages.h"
#include "battle/records/BattleTables.h"
#include "battle/records/MemberEvents.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "battle/records/WeaponInstance.h"
#include "combat/BattleUnits.h"
#include "combat/Casualties.h"
#include "combat/CellWord.h"
#include "combat/CombatDraws.h"
#include "combat/CombatGrids.h"
#include "combat/GridRules.h"
#include "combat/GroupReactions.h"
#include "combat/TeamRecordOps.h"
#include "combat/UnitMovement.h"
#include "combat/VehicleAngles.h"
#include "util/SimMath.h"
#include "world/buildings/Buildings.h"
#include "world/models/ClumpWrapper.h"
#include "world/terrain/TerrainHeight.h"

#include <array>

namespace combat {
namespace {

constexpr float kTiltReach = 2.0f;
constexpr std::int32_t kMineRoll = 1000;
// Per mille by posture (prone, crouching, standing); a vehicle, a gun or a rider sets one off half the time.
constexpr std::array<std::int32_t, 3> kMineChanceByPosture{100, 300, 500};
constexpr std::int32_t kMountedMineChance = 500;
constexpr std::int32_t kDeadlySeverity = 3;
constexpr std::int32_t kNoLocation = 0;
// A riding crew member: crouched at the hull's mount, mounted at the turret's.
constexpr std::int32_t kMountedPosture = 3;
constexpr std::int32_t kHullSet = 0;

float ground_y(UnitMovement& movement, battle::soldier& member, float x, float z) {
    engine::Vector3 point{x, 0.0f, z};
    movement.ground_height_at(member, point);
    return point.y;
}

bool tilts(const battle::soldier& member) {
    return member.animation.posture == battle::posture::kProne || member.action == battle::unit_action::kFalling ||
           IsVehicleOrGun(member.kind);
}

// An element holds a run of values by stance, so the posture is added to the slot: posture 2 reads
// kSpeed + 2 and kBlastCover + 2. A posture that is not on foot reads the first of the run.
void take_cell_costs(battle::soldier& member, const battle_grid& grid) {
    const std::int32_t stance = battle::posture::OnFoot(member.animation.posture) ? member.animation.posture : 0;
    member.cell_costs[0] = grid.element_value(member.cell_element, element_slot::kSpeed + stance);
    member.cell_costs[1] = grid.element_value(member.cell_element, element_slot::kBlastCover + stance);
}

// The on-foot test also guards the table below, which has entries for postures 0 to 2 and none for
// the mounted posture 3.
std::int32_t mine_chance(const battle::soldier& member) {
    if (member.is_vehicle() || member.riding != 0 || !battle::posture::OnFoot(member.animation.posture)) {
        return kMountedMineChance;
    }
    return kMineChanceByPosture[static_cast<std::size_t>(member.animation.posture)];
}

// Enemy infantry on foot marked on the cell or around it fall under the vehicle.
void overrun(const CombatGrids& grids, const battle::soldier& vehicle) {
    const OccupancyGrid& occupancy = grids.occupancy;
    std::array<std::int32_t, 9> cells{vehicle.cell};
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        cells[static_cast<std::size_t>(direction) + 1] = occupancy.Neighbour(vehicle.cell, direction);
    }
    for (const std::int32_t cell : cells) {
        if (cell < 0) {
            continue;
        }
        battle::soldier* victim = battle::soldier_at(occupancy.Cell(cell).occupant);
        if (victim != nullptr && victim != &vehicle && !victim->is_vehicle() && victim->riding == 0 &&
            victim->identity.side != vehicle.identity.side) {
            take_hit(*victim, kNoLocation, kDeadlySeverity, nullptr);
        }
    }
}

// One counted draw; a hit sets the mine off under him.
void enter_mined_cell(CombatGrids& grids, battle::soldier& member) {
    // The draw is taken whatever his chance is. A standing man has 500 in 1000: a remainder of 499
    // sets the mine off, 500 spares him.
    if (general_draw() % kMineRoll >= mine_chance(member)) {
        return;
    }
    battle::post_group_event(battle::battle_message::kGroupTriggeredMine, member.identity.group_index);
    grids.cells.blast_cell(member.position);
    queue_team_action(member, battle::member_event::kUnderFire);
}

// What a new cell brings: his place on his route, overruns, occupancy, squares and mines.
void enter_cell(CombatGrids& grids, battle::soldier& member) {
    const battle_grid& grid = grids.cells;
    // A route_position of -1 becomes 0 here through unsigned wrap-round, so the first route entry
    // can be matched too. The position moves on by one, and only on entering the next cell: at
    // position 4, entering the cell of entry 6 leaves it at 4.
    const std::size_t next = static_cast<std::size_t>(member.route_position) + 1;
    if (member.path != nullptr && next < member.route.size() && member.route[next].x == member.grid_x &&
        member.route[next].z == member.grid_z) {
        ++member.route_position;
    }
    const battle::scenario* battle = battle::scenario_instance;
    // Overrunning finds its victims by their occupancy marks, so it comes before SetOccupant puts
    // the vehicle's own mark on the cell. Placing vehicles while the battle is not running
    // overruns nobody.
    if (member.kind == kVehicle && battle != nullptr && battle->running != 0) {
        overrun(grids, member);
    }
    const GridUnit unit = grid_unit_of(member);
    const battle::SoldierIndex self = member.identity.soldier_index;
    OccupancyGrid& occupancy = grids.occupancy;
    // Only his own mark goes: a first placing must not clear whoever holds the cell he never stood on.
    if (member.previous_cell >= 0 && member.previous_cell < grid.cell_count &&
        occupancy.Cell(member.previous_cell).occupant == self) {
        occupancy.UnmarkUnit(member.previous_cell, self, unit);
    }
    occupancy.SetOccupant(member.cell, self, unit);
    member.square = grids.squares.square_of_cell(member.cell, grid.cols);
    member.block = grids.blocks.block_of_cell(member.cell, grid.cols);
    if ((grid.element_value(member.cell_element, element_slot::kFlags) & element_flag::kMined) != 0) {
        enter_mined_cell(grids, member);
    }
}

// His models stand where he stands; the battle reads none of it, the view draws it.
void place_models(battle::soldier& member, const engine::Vector3& point, float heading, float pitch, float roll) {
    for (ClumpWrapperClass* model : member.models) {
        if (model != nullptr) {
            model->SetPosition(point);
            model->SetHeading(heading);
            model->SetPitch(pitch);
            model->SetRoll(roll);
        }
    }
}

} // namespace

void place(battle::soldier& member, const engine::Vector3& point, float heading) {
    const float h = WrapHeading(heading);
    CombatGrids& grids = installed_grids();
    UnitMovement movement(grids);
    engine::Vector3 grounded = point;
    movement.ground_height_at(member, grounded);
    member.heading = h;
    // Truncation keeps the whole eighths of a turn: a heading of 2.0 gives 2.0 * 4 / 3.14 = 2.55,
    // so octant 2.
    member.octant = static_cast<std::int32_t>(h * 4.0f / kPi);
    float pitch = 0.0f;
    float roll = 0.0f;
    if (tilts(member)) {
        const engine::Vector3 forward = ForwardOf(h);
        // Forward turned a quarter on the ground plane: forward (0, 0, 1) gives right (-1, 0, 0).
        const engine::Vector3 right{-forward.z, 0.0f, forward.x};
        if (IsVehicleOrGun(member.kind)) {
            // A vehicle rests across both ends of its hull; its record keeps the tilt.
            if (battle::team_record* record = battle::team_record_at(member.own_record)) {
                // The slope along an axis is the height difference of two points 4 units apart:
                // ground 1 higher ahead than behind gives atan(1 / 4), about 0.245 radians.
                const auto across = [&](const engine::Vector3& axis) {
                    const float ahead =
                        ground_y(movement, member, grounded.x + kTiltReach * axis.x, grounded.z + kTiltReach * axis.z);
                    const float behind =
                        ground_y(movement, member, grounded.x - kTiltReach * axis.x, grounded.z - kTiltReach * axis.z);
                    return QN_Util::SimAtan((ahead - behind) / (2.0f * kTiltReach));
                };
                record->position = grounded;
                record->hull_heading = h;
                record->pitch = pitch = across(forward);
                record->roll = roll = across(right);
            }
        } else if (member.building == BuildingTable::kNone) {
            // A man lying in the open follows the terrain from where he lies; a floor is flat. His tilt is his
            // model's alone, so it asks the terrain, which finds him no building.
            const auto terrain = [&](const engine::Vector3& axis, float reach) {
                return TerrainHeight(grounded.x + reach * axis.x, grounded.z + reach * axis.z);
            };
            const float here = TerrainHeight(grounded.x, grounded.z);
            // He is measured one way from where he lies: ground 0.5 higher 2 units ahead gives
            // atan(0.25). The roll is taken over 1 unit, so it needs no division.
            pitch = QN_Util::SimAtan((terrain(forward, kTiltReach) - here) / kTiltReach);
            roll = QN_Util::SimAtan(terrain(right, 1.0f) - here);
        }
    }
    // The tilt goes to the models even when it is 0, which levels a man who has got up again.
    place_models(member, grounded, h, pitch, roll);
    // The position is stored before the grid work because a mine set off in enter_cell blasts at
    // member.position.
    member.position = grounded;
    if (grids.Exists()) {
        const battle_grid& grid = grids.cells;
        member.previous_grid_x = member.grid_x;
        member.cell = grid.clamped_cell(grounded);
        // Cells are numbered along z within x: with 100 columns, cell 523 is grid_x 5 and grid_z
        // 23.
        member.grid_x = member.cell / grid.cols;
        member.grid_z = member.cell % grid.cols;
        member.cell_element = cell_word::Element(grid.word(member.cell));
        take_cell_costs(member, grid);
        // enter_cell needs the old previous_cell to clear his old mark, so the field is brought up
        // to date after the call and not before.
        if (member.cell != member.previous_cell) {
            enter_cell(grids, member);
        }
        member.previous_cell = member.cell;
    }
    if (IsVehicleOrGun(member.kind)) {
        // Riders must follow their vehicle directly in the group chain: the walk stops at the
        // first member who is not riding.
        for (battle::soldier* rider = member.next_in_group; rider != nullptr && rider->riding != 0;
             rider = rider->next_in_group) {
            place_mounted(*rider, grounded, h);
        }
    }
}

// His models, occupancy mark, route place and the mines are left alone: the vehicle is what stands
// in the cell.
void place_mounted(battle::soldier& member, const engine::Vector3& point, float heading) {
    const float h = WrapHeading(heading);
    CombatGrids& grids = installed_grids();
    engine::Vector3 grounded = point;
    UnitMovement(grids).ground_height_at(member, grounded);
    member.position = grounded;
    const battle::weapon_instance* weapon = battle::weapon_instance_at(member.weapons[0]);
    float facing = h;
    // No weapon leaves him crouched and facing along the heading passed in. A weapon without a
    // team record keeps that heading too, but leaves the posture as it was.
    if (weapon == nullptr) {
        member.animation.posture = battle::posture::kCrouching;
    } else if (const battle::team_record* record = battle::team_record_at(weapon->team_record)) {
        const bool onHull = weapon->set == kHullSet;
        member.animation.posture = onHull ? battle::posture::kCrouching : kMountedPosture;
        facing = onHull ? record->hull_heading : record->turret_heading;
        // Positions are numbered set by set: mount 1 of set 1 is kMounts + 1. The range is checked
        // before the frame is read, and a frame starting with 0 leaves the hull or turret heading
        // in force.
        const std::int32_t position = weapon->mount + battle::team_record::kMounts * weapon->set;
        if (position >= 0 && position < battle::team_record::kPositions &&
            record->mount_frames[static_cast<std::size_t>(position)][0] != 0) {
            facing = mount_heading(*record, position);
        }
    }
    member.heading = WrapHeading(facing);
    member.octant = static_cast<std::int32_t>(member.heading * 4.0f / kPi);
    if (!grids.Exists()) {
        return;
    }
    const battle_grid& grid = grids.cells;
    member.previous_grid_x = member.grid_x;
    member.cell = grid.clamped_cell(grounded);
    member.grid_x = member.cell / grid.cols;
    member.grid_z = member.cell % grid.cols;
    if (member.cell != member.previous_cell) {
        member.square = grids.squares.square_of_cell(member.cell, grid.cols);
        member.block = grids.blocks.block_of_cell(member.cell, grid.cols);
        member.previous_cell = member.cell;
    }
    member.cell_element = cell_word::Element(grid.word(member.cell));
    take_cell_costs(member, grid);
}

} // namespace combat
