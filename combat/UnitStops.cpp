/*
 * Takes units out of the fight or stops them where they stand. halt is the common first stage: it
 * empties the actions, events and route, so a follow-up action has to be queued after it. Infantry
 * goes down or falls, while vehicles pass through stop_vehicle, which also switches the model. The
 * occupancy grid's marks are released or moved so that they match where the unit now stands.
 */
#include "combat/UnitMovement.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "combat/BattleUnits.h"
#include "combat/CombatDraws.h"
#include "combat/CombatGrids.h"
#include "combat/GridRules.h"
#include "combat/SoldierPaths.h"
#include "combat/SoldierPlacement.h"
#include "combat/VehicleAngles.h"
#include "util/RandomDraws.h"

namespace combat {
namespace {

constexpr std::int32_t kOutOfAction = 3;
constexpr std::int32_t kDead = 4;
constexpr std::int32_t kGoingDown = 6;
constexpr std::uint32_t kFallSpread = 20;

} // namespace

void UnitMovement::halt(battle::soldier& member, float heading) {
    member.clear_actions();
    member.clear_event_slots();
    clear_path(member);
    place(member, member.position, heading);
}

void UnitMovement::incapacitate(battle::soldier& member) {
    // Set even for riders and kind 1, for whom nothing else happens here.
    member.out_of_action = 1;
    if (member.riding != 0 || member.kind == kTrackedVehicle) {
        return;
    }
    if (member.kind == kVehicle) {
        vehicle_destroyed_stop(member);
    }
    // Keeps a unit that is already falling, dead or going down from starting over; status 3 passes
    // regardless.
    if (member.status != kOutOfAction && (member.action == battle::unit_action::kFalling || member.status == kDead ||
                                          member.action == battle::unit_action::kGoingDown)) {
        return;
    }
    halt(member, member.heading);
    const GridUnit unit = grid_unit_of(member);
    grids_.occupancy.ClearMark(member.target_cell, unit);
    grids_.occupancy.UnmarkUnit(member.cell, member.identity.soldier_index, unit);
    // Queued before the casualty state is set, because that state restricts what the queue
    // accepts.
    member.queue_action(battle::unit_action::kGoingDown, battle::kNone, 0, 0);
    // From here on his queue takes only the fall.
    member.casualty_state = kGoingDown;
    member.firing = 0;
}

void UnitMovement::fall_casualty(battle::soldier& member) {
    if (member.status != kOutOfAction && (member.action == battle::unit_action::kFalling || member.status == kDead)) {
        return;
    }
    if (member.riding == 0) {
        float heading = member.heading;
        if (!member.is_vehicle()) {
            // Both draws are taken in this fixed order, even when the spread comes out as zero, so
            // the generator advances equally for each infantryman.
            const std::uint32_t spread = QN_Util::CountedEngineRand();
            const std::uint32_t side = QN_Util::CountedEngineRand();
            // The turn is at most 19 hundredths of pi, about 34 degrees; a draw of 47 leaves 7, or
            // about 12.6 degrees.
            const float turn = static_cast<float>(spread % kFallSpread) * 0.01f * kPi;
            heading += (side & 1U) != 0 ? -turn : turn;
        }
        halt(member, heading);
        if (member.status != kOutOfAction) {
            member.queue_action(battle::unit_action::kFalling, battle::kNone, 0, 0);
        }
        member.firing = 0;
    }
    // Riders reach this too, without being halted or turned.
    member.life_state = kDead;
    ++member.hits_taken;
}

void UnitMovement::stop_vehicle(battle::soldier& member, std::int32_t modelStep, std::int32_t action) {
    if (battle::team_record* record = battle::team_record_at(member.own_record)) {
        record->model_value = record->model_base + modelStep;
    }
    halt(member, member.heading);
    // With the target moved to his own position, advance_off_route finds no way left to go.
    member.move_target = member.position;
    member.queue_action(action, battle::kNone, 0, 0);
}

void UnitMovement::vehicle_destroyed_stop(battle::soldier& member) {
    if (member.kind == kTrackedVehicle || member.action == battle::unit_action::kDestroyed) {
        return;
    }
    stop_vehicle(member, vehicle_model::kDestroyed, battle::unit_action::kDestroyed);
}

void UnitMovement::vehicle_immobilized_stop(battle::soldier& member) {
    if (member.kind != kTrackedVehicle) {
        if (member.action != battle::unit_action::kImmobilized) {
            stop_vehicle(member, vehicle_model::kImmobilized, battle::unit_action::kImmobilized);
        }
        return;
    }
    if (member.action == battle::unit_action::kTurning) {
        // The turn is ended by making the present heading the wanted one.
        member.target_heading = member.heading;
        member.queue_action(battle::unit_action::kIdle, battle::unit_action::kTurnStop, 0, 0);
    } else if (member.action >= battle::unit_action::kFirstMoving &&
               member.action <= battle::unit_action::kLastMoving) {
        const GridUnit unit = grid_unit_of(member);
        // The old target's mark has to go before target_cell is overwritten, or the cell to clear
        // would be lost.
        grids_.occupancy.ClearMark(member.target_cell, unit);
        member.move_target = member.position;
        member.target_cell = grids_.occupancy.CellOfPoint(member.position);
        grids_.occupancy.MarkUnit(member.target_cell, unit);
    }
}

} // namespace combat
