/*
 * Presents the battle's soldier records to the grids as GridUnit snapshots. Count() walks the
 * soldier chain and notes each index, InListOrder() reads those notes back, and Unit() turns an
 * index into a fresh snapshot. A pass therefore has to call Count() before it asks for positions.
 */
#include "combat/BattleUnits.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"

namespace combat {
namespace {

// The life state of the first crew member manning a position of the vehicle, 0 when none does.
std::int32_t crew_life_state(const battle::soldier& member) {
    const battle::team_record* record = battle::team_record_at(member.own_record);
    if (record == nullptr) {
        return 0;
    }
    // Position order decides: the first entry that resolves to a soldier gives the answer,
    // whatever his state, and later crew are not looked at.
    for (const battle::SoldierIndex crew : record->crew_positions) {
        if (const battle::soldier* manning = battle::soldier_at(crew)) {
            return manning->life_state;
        }
    }
    return 0;
}

} // namespace

GridUnit grid_unit_of(const battle::soldier& member) {
    GridUnit unit;
    unit.side = member.identity.side;
    unit.kind = member.kind;
    unit.lifeState = member.life_state;
    unit.crewLifeState = member.is_vehicle() ? crew_life_state(member) : 0;
    unit.outOfAction = member.out_of_action != 0;
    unit.outOfActionSecond = member.out_of_play != 0;
    unit.riding = member.riding != 0;
    unit.posture = member.animation.posture;
    unit.moraleLevel = member.morale_level;
    unit.cell = member.cell;
    unit.moving = member.path != nullptr;
    unit.moveTargetCell = member.target_cell;
    return unit;
}

std::int32_t BattleUnits::Count() const {
    std::int32_t count = 0;
    const battle::scenario* battle = battle::scenario_instance;
    // The cap keeps the writes inside order_ and also ends the walk if the chain should loop.
    for (const battle::soldier* member = battle != nullptr ? battle->soldier_list : nullptr;
         member != nullptr && count < battle::kMaxSoldiers; member = member->next_in_battle) {
        order_[static_cast<std::size_t>(count++)] = member->identity.soldier_index;
    }
    return count;
}

// The check is against the array's capacity, so only positions below the latest Count() belong to
// the current chain.
SoldierIndex BattleUnits::InListOrder(std::int32_t position) const {
    return position >= 0 && position < battle::kMaxSoldiers ? order_[static_cast<std::size_t>(position)] : kNoSoldier;
}

const GridUnit* BattleUnits::Unit(SoldierIndex index) const {
    const battle::soldier* member = battle::soldier_at(index);
    if (member == nullptr) {
        return nullptr;
    }
    // The pointer refers to this index's own slot: another index leaves it alone, but the next
    // call for the same index overwrites what it shows.
    GridUnit& unit = units_[static_cast<std::size_t>(index)];
    unit = grid_unit_of(*member);
    return &unit;
}

void BattleUnits::SetDisplaced(SoldierIndex index) {
    if (battle::soldier* member = battle::soldier_at(index)) {
        member->crowded = 1;
    }
}

} // namespace combat
