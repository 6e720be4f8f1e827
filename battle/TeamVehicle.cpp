/*
 * Claims and fills the record behind a vehicle team, and answers which weapons a team's members
 * can bring. setup_vehicle_record links a free record to the team and its group; assign_crew later
 * ties that record to the team's soldiers, so it needs both the record and the member list. There
 * the first member stands for the vehicle itself and those linked behind him are its crew. The
 * weapon queries walk the same list and look only at weapon slot 0.
 */
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponTable.h"
#include "combat/TeamRecordOps.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "util/DebugLog.h"

#include <algorithm>
#include <array>

namespace battle {
namespace {

// Supply levels of a vehicle record, per mille, by the side's supply status.
constexpr std::array<std::int32_t, 3> kSupplyLevels{1000, 900, 600};
constexpr std::int32_t kNeutralSupplyLevel = 900;
constexpr std::int32_t kArmedCoverSearch = 5;
// Weapon types the team's panel shows: 1 and 3 are support weapons.
constexpr std::int32_t kFirstPanelType = 1;
constexpr std::int32_t kLastPanelType = 3;

// A member who can hand his first-slot weapon to the team's panel.
bool serves_weapon(const soldier& member) {
    // Wounded members still count here; incapacitated and dead ones do not.
    return IsActive(member.life_state) && member.out_of_action == 0 && member.out_of_play == 0;
}

} // namespace

std::int32_t vehicle_supply_level(Side side, std::int32_t supplyStatus) {
    if (side != 0 && side != 1) {
        return kNeutralSupplyLevel;
    }
    // A battle file may give any status: below the table counts as its first level, beyond it as its last.
    const std::int32_t last = static_cast<std::int32_t>(kSupplyLevels.size()) - 1;
    // With three levels last is 2, so status -4 reads 1000, status 1 reads 900 and status 9 reads
    // 600.
    return kSupplyLevels[static_cast<std::size_t>(std::clamp(supplyStatus, 0, last))];
}

// On false the team and its group are left as they were, because nothing is linked before a record
// has been found.
bool team::setup_vehicle_record(std::int32_t vehicleUnitClass) {
    const TeamRecordIndex index = object_maker().new_team_record();
    team_record* record = team_record_at(index);
    if (record == nullptr) {
        QN_Util::DebugLog("No team record was free for a vehicle: the battle's table is full.");
        return false;
    }
    *record = team_record();
    // The assignment above put the whole record back to its defaults, so the index has to be
    // handed over after it.
    record->reset(index);
    vehicle_team_record = record;
    vehicle_record = index;
    // A team without a group still gets its record; only the group's link is skipped.
    if (full_group* owner = group(); owner != nullptr) {
        owner->vehicle = record;
    }
    combat::setup_vehicle(*record, *this, RV_GameSystem::FindVehicleIndex(vehicleUnitClass),
                          vehicle_supply_level(side, object_maker().supply_of_side(side)));
    return true;
}

void team::assign_crew() {
    team_record* record = vehicle_team_record;
    soldier* vehicle = first_soldier;
    if (record == nullptr || vehicle == nullptr) {
        return;
    }
    // The mounted weapons name the vehicle object as their owner.
    record->vehicle_object = vehicle;
    record->vehicle_object_index = vehicle->identity.soldier_index;
    combat::reload_weapons(*record);
    // A crew member's position code is his place among the crew: codes 0-3 man the mounts of slot list 0, 4-7
    // those of list 1.
    std::int32_t code = 0;
    // Starts behind the vehicle object, so the vehicle is not marked as riding in itself and the
    // first crew member gets code 0.
    for (soldier* member = vehicle->next_in_team; member != nullptr; member = member->next_in_team, ++code) {
        member->riding = 1;
        member->vehicle_id = vehicle->identity.soldier_index;
        // Members past the last position still ride but get no mount. With four mounts to a list,
        // code 5 gives list 1 (5 / 4) and mount 1 (5 % 4).
        if (code < team_record::kPositions) {
            combat::assign_weapon_position(*member, *record, code / team_record::kMounts, code % team_record::kMounts);
        }
    }
    combat::assign_crew(*record);
}

void team::check_armament() {
    const full_group* owner = group();
    // Without a group or a known type, the team keeps the type code and class it already had.
    if (const RV_GameSystem::GroupRecord* type = owner != nullptr ? group_type(owner->type_index) : nullptr) {
        type_code = (*type)[RV_GameSystem::group_slot::kTypeCode];
        group_class = (*type)[group_type_slot::kGroupClass];
    }
    armed = 0;
    // A vehicle team skips the weapon check: armed stays 0, yet its members still get the cover
    // search size below.
    if (!is_vehicle_team()) {
        // Stops at the first member with a valid weapon row. Life state is not asked here, unlike
        // in the weapon queries below.
        for (const soldier* member = first_soldier; member != nullptr && armed == 0; member = member->next_in_team) {
            armed = valid_weapon_row(weapon_of_slot(*member, 0)) ? 1 : 0;
        }
        if (armed == 0) {
            return;
        }
    }
    for (soldier* member = first_soldier; member != nullptr; member = member->next_in_team) {
        member->cover_search_size = kArmedCoverSearch;
    }
}

// The first match in list order wins, whatever its damage; kNone means that no serving member
// holds a support weapon.
std::int32_t team::support_weapon_row() const {
    for (const soldier* member = first_soldier; member != nullptr; member = member->next_in_team) {
        if (!serves_weapon(*member)) {
            continue;
        }
        const std::int32_t row = weapon_of_slot(*member, 0);
        if (valid_weapon_row(row) && weapon_is_support(row)) {
            return row;
        }
    }
    return kNone;
}

// Both outputs are written only when the answer is true; after false they hold whatever the caller
// put there.
bool team::has_support_weapon(std::int32_t& range, std::int32_t& value) const {
    const std::int32_t row = support_weapon_row();
    if (row == kNone) {
        return false;
    }
    range = weapon_value(row, weapon_column::kMinimumRange);
    value = weapon_top_damage(row);
    return true;
}

std::int32_t team::best_weapon(std::int32_t& range, std::int32_t& value) const {
    std::int32_t best = kNone;
    range = 0;
    value = 0;
    for (const soldier* member = first_soldier; member != nullptr; member = member->next_in_team) {
        if (!serves_weapon(*member)) {
            continue;
        }
        const std::int32_t row = weapon_of_slot(*member, 0);
        const std::int32_t type = weapon_value(row, weapon_column::kWeaponType);
        if (!valid_weapon_row(row) || type < kFirstPanelType || type > kLastPanelType) {
            continue;
        }
        const std::int32_t damage = weapon_top_damage(row);
        // The kNone test lets in a first weapon whose damage is 0. A tie keeps the earlier
        // member's weapon: with damages 40, 60 and 60 the second is returned.
        if (best == kNone || damage > value) {
            best = row;
            range = weapon_value(row, weapon_column::kMinimumRange);
            value = damage;
        }
    }
    return best;
}

} // namespace battle
