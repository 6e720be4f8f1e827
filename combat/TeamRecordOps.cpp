/*
 * Builds and runs the weapons side of a team's vehicle. setup_vehicle copies the type's row into
 * the team record, links record, team and group, and fills the stock; reload_weapons then replaces
 * the weapon rows in the mount columns by weapon instances; assign_crew seats the group's men at
 * mounts that can be used. That order matters, because instances take their first load and their
 * team from the record, and a mount without an instance cannot be manned. Stock is kept in the
 * record's own copy of the row, so the type table stays unchanged.
 */
#include "combat/TeamRecordOps.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "battle/records/WeaponTable.h"
#include "combat/CombatDraws.h"
#include "combat/VehicleAngles.h"
#include "combat/VehicleMotion.h"
#include "combat/WeaponData.h"
#include "engine/core/math/Angles.h"
#include "gamedata/TypeTables.h"
#include "util/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace combat {
namespace {

using battle::team_record;

// The copied row's entry in this column is overwritten with the row number itself, which is how
// type_stock finds the type's original figures later.
constexpr std::int32_t kVehicleIdColumn = 9;
// The first vehicle kinds of the half-tracks and of the towed guns and trucks; the kinds below are tanks.
constexpr std::int32_t kFirstHalfTrackKind = 4;
constexpr std::int32_t kFirstGunOrTruckKind = 6;

bool valid_position(std::int32_t set, std::int32_t mount) {
    return set >= 0 && set < team_record::kSlotLists && mount >= 0 && mount < team_record::kMounts;
}

// Set 0 fills the first positions and set 1 those after it; with four mounts a set, mount 2 of set
// 1 is position 6. crew_positions, mount_damaged and mount_frames are indexed this way.
std::int32_t position_of(std::int32_t set, std::int32_t mount) {
    return mount + team_record::kMounts * set;
}

// Returns a reference into the record's copy, so that callers can fill or use up the stock in
// place.
std::int32_t& stock(team_record& record, std::int32_t set, std::int32_t mount, std::int32_t kind) {
    return record.vehicle[static_cast<std::size_t>(team_record::mount_stock_column(set, mount, kind))];
}

std::int32_t stock(const team_record& record, std::int32_t set, std::int32_t mount, std::int32_t kind) {
    return record.vehicle[static_cast<std::size_t>(team_record::mount_stock_column(set, mount, kind))];
}

std::int32_t& mount_weapon(team_record& record, std::int32_t set, std::int32_t mount) {
    return record.vehicle[static_cast<std::size_t>(team_record::mount_weapon_column(set, mount))];
}

// Kinds 0 to 3 are crewed as tanks, 4 and 5 as half-tracks, and 6 upwards as guns or trucks.
std::int32_t crew_class_of(std::int32_t vehicleKind) {
    if (vehicleKind < kFirstHalfTrackKind) {
        return team_record::kTankCrewClass;
    }
    return vehicleKind < kFirstGunOrTruckKind ? team_record::kHalfTrackCrewClass : team_record::kGunOrTruckCrewClass;
}

// A type row outside the table leaves a record with empty mounts and no stock.
void copy_vehicle_row(team_record& record, std::int32_t vehicleRow) {
    if (vehicleRow < 0 || vehicleRow >= RV_GameSystem::Vehicle_data_base.count) {
        QN_Util::DebugLog("A vehicle team names no vehicle type of the table: it has no weapons.");
        record.vehicle = RV_GameSystem::VehicleRecord();
        for (std::int32_t set = 0; set < team_record::kSlotLists; ++set) {
            for (std::int32_t mount = 0; mount < team_record::kMounts; ++mount) {
                mount_weapon(record, set, mount) = battle::kNone;
            }
        }
        record.vehicle[kVehicleIdColumn] = battle::kNone;
        return;
    }
    record.vehicle = RV_GameSystem::Vehicle_data_base.records[static_cast<std::size_t>(vehicleRow)];
    record.vehicle[kVehicleIdColumn] = vehicleRow;
    // The vehicle's animations and model are numbered from its type's model number.
    record.model_base = record.vehicle[RV_GameSystem::vehicle_slot::kModelNumber];
}

// The type's own stock column, which the record's copy no longer holds once the stock is filled.
std::int32_t type_stock(const team_record& record, std::int32_t set, std::int32_t mount, std::int32_t kind) {
    // A record set up without a valid type holds kNone here, which gives no stock for any mount.
    const std::int32_t row = record.vehicle[kVehicleIdColumn];
    if (row < 0 || row >= RV_GameSystem::Vehicle_data_base.count) {
        return 0;
    }
    return RV_GameSystem::Vehicle_data_base.records[static_cast<std::size_t>(row)][static_cast<std::size_t>(
        team_record::mount_stock_column(set, mount, kind))];
}

// A mount is worth a man when its weapon exists, is neither damaged nor out of use, and some kind
// of ammunition is left in stock.
bool can_man(const team_record& record, std::int32_t set, std::int32_t mount) {
    const battle::weapon_instance* instance = battle::weapon_instance_at(record.slot_weapon(set, mount));
    return instance != nullptr && record.mount_damaged[static_cast<std::size_t>(position_of(set, mount))] == 0 &&
           (instance->flags & battle::weapon_instance::kOutOfUse) == 0 && mount_has_ammunition(record, set, mount);
}

// Returns the member passed in if he qualifies, so a caller moving on must pass the next in the
// group, as assign_crew does.
battle::soldier* next_crew(battle::soldier* member) {
    while (member != nullptr && (member->is_vehicle() || !battle::IsActive(member->life_state))) {
        member = member->next_in_group;
    }
    return member;
}

} // namespace

void setup_vehicle(team_record& record, battle::team& owner, std::int32_t vehicleRow, std::int32_t supply) {
    copy_vehicle_row(record, vehicleRow);
    take_motion_columns(record);
    owner.vehicle_team_record = &record;
    owner.vehicle_record = record.index;
    if (battle::full_group* group = owner.group(); group != nullptr) {
        group->vehicle = &record;
    }
    record.crew_class = crew_class_of(record.vehicle[team_record::kVehicleKindColumn]);
    // The copied row still holds the type's full stock. It is cleared first because
    // fill_ammunition skips kinds the type does not carry, and would leave whatever stood there.
    for (std::int32_t set = 0; set < team_record::kSlotLists; ++set) {
        for (std::int32_t mount = 0; mount < team_record::kMounts; ++mount) {
            for (std::int32_t kind = 0; kind < battle::kAmmunitionKinds; ++kind) {
                stock(record, set, mount, kind) = 0;
            }
        }
    }
    fill_ammunition(record, supply);
    record.team_id = owner.team_index;
    record.group_index = owner.group_index;
    record.team_value = owner.group_value;
    record.side = owner.side;
    record.position = owner.position;
}

void fill_ammunition(team_record& record, std::int32_t supply) {
    for (std::int32_t set = 0; set < team_record::kSlotLists; ++set) {
        for (std::int32_t mount = 0; mount < team_record::kMounts; ++mount) {
            for (std::int32_t kind = 0; kind < battle::kAmmunitionKinds; ++kind) {
                const std::int32_t carried = type_stock(record, set, mount, kind);
                // Kinds not carried take no draws, so the number of draws used up depends on the
                // vehicle type.
                if (carried <= 0) {
                    continue;
                }
                // Separate statements fix which draw is first; within one expression the order of
                // the two calls would be open.
                const std::int32_t first = general_draw();
                const std::int32_t second = general_draw();
                // The supply is in thousandths, shifted by the difference of two draws. With
                // supply 1000, draws 30 and 70 and 40 carried, the share is 1040 and the stock
                // 1040 * 40 / 1000 = 41. The sum and product are 64 bits wide, and the result is
                // clamped before it is narrowed.
                const std::int64_t share = (second % 100) - (first % 100) + static_cast<std::int64_t>(supply);
                const std::int64_t units =
                    std::clamp<std::int64_t>(share * carried / 1000, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max());
                // A carried kind that rounds to nothing still gets one unit: a share of 100 with 5
                // carried gives 500 / 1000 = 0, stored as 1.
                stock(record, set, mount, kind) = units == 0 ? 1 : static_cast<std::int32_t>(units);
            }
        }
    }
}

void reload_weapons(team_record& record) {
    for (std::int32_t mount = 0; mount < team_record::kMounts; ++mount) {
        for (const std::int32_t set : {1, 0}) {
            // The column holds a weapon row on entry and an instance index afterwards, written
            // through this reference. It must therefore run on a freshly copied row, as a second
            // pass would take the index for a row.
            std::int32_t& weapon = mount_weapon(record, set, mount);
            if (weapon == battle::kNone) {
                continue;
            }
            // An unknown weapon row, or a failure to create the instance, leaves the mount empty.
            weapon = battle::valid_weapon_row(weapon) ? create_mount_weapon(weapon, record, mount, set) : battle::kNone;
        }
    }
}

// Takes an instance from the battle's table and loads it from the mount's stock. The record's
// index, team and vehicle object must be set beforehand, since they are copied into the instance
// here.
battle::WeaponInstanceIndex create_mount_weapon(std::int32_t weaponRow, team_record& record, std::int32_t mount,
                                                std::int32_t set) {
    if (!valid_position(set, mount)) {
        return battle::kNone;
    }
    const battle::WeaponInstanceIndex index = battle::object_maker().new_weapon_instance();
    battle::weapon_instance* instance = battle::weapon_instance_at(index);
    if (instance == nullptr) {
        QN_Util::DebugLog("No weapon instance was free for a vehicle mount: the battle's table is full.");
        return battle::kNone;
    }
    instance->reset(index);
    instance->weapon_row = weaponRow;
    instance->owner_soldier = record.vehicle_object_index;
    instance->owner_team = record.team_id;
    instance->team_record = record.index;
    instance->mount = mount;
    instance->set = set;
    // The weapon starts out unloaded; the loaded flag is set below once a kind with stock is
    // found.
    instance->flags = static_cast<std::uint8_t>((instance->flags & ~battle::weapon_instance::kLoaded) |
                                                battle::weapon_instance::kMounted);
    instance->loaded_kind = battle::kNone;
    instance->previous_kind = battle::kNone;
    // Stock below 0 (a supply of 0 can leave it) counts as empty.
    for (std::int32_t kind = 0; kind < battle::kAmmunitionKinds; ++kind) {
        // The lowest kind in stock is loaded, and one unit moves from the record into the weapon:
        // stocks of 0, 12 and 5 load kind 1 and leave 11.
        if (stock(record, set, mount, kind) > 0) {
            --stock(record, set, mount, kind);
            instance->loaded_kind = kind;
            instance->flags |= battle::weapon_instance::kLoaded;
            instance->previous_kind = kind;
            instance->next_kind = kind;
            break;
        }
    }
    instance->loaded_rounds = weapon_magazine(weaponRow);
    // Taken after the loaded unit has left the stock, over kinds 0, 1, 2 and 4, with the fraction
    // dropped: 11, 6, 0 and 4 give 21 / 4 = 5.
    instance->stock_estimate = (stock(record, set, mount, 0) + stock(record, set, mount, 1) +
                                stock(record, set, mount, 2) + stock(record, set, mount, 4)) /
                               4;
    return index;
}

std::int32_t use_ammunition(team_record& record, std::int32_t amount, std::int32_t kind, std::int32_t set,
                            std::int32_t mount) {
    if (!valid_position(set, mount) || !valid_kind(kind)) {
        return 0;
    }
    // Returns what is left, which may fall below 0 as the amount is not checked against the stock.
    // An invalid mount or kind also returns 0, so a caller cannot tell that from an emptied stock.
    std::int32_t& left = stock(record, set, mount, kind);
    left -= amount;
    return left;
}

bool mount_has_ammunition(const team_record& record, std::int32_t set, std::int32_t mount) {
    if (!valid_position(set, mount)) {
        return false;
    }
    for (std::int32_t kind = 0; kind < battle::kAmmunitionKinds; ++kind) {
        if (stock(record, set, mount, kind) > 0) {
            return true;
        }
    }
    return false;
}

std::int32_t assign_crew(team_record& record) {
    // Any value other than 1 makes set 0 the main one.
    const std::int32_t mainSet = record.vehicle[team_record::kMainSetColumn] == 1 ? 1 : 0;
    const std::int32_t otherSet = 1 - mainSet;
    battle::full_group* group = battle::group_at(record.group_index);
    // Old seats are cleared before new ones are given out, so that a man who gets no mount this
    // time does not keep his former weapon. This also happens when the vehicle is out of the
    // fight.
    for (battle::soldier* member = group != nullptr ? group->first_soldier : nullptr; member != nullptr;
         member = member->next_in_group) {
        if (!member->is_vehicle()) {
            clear_weapon_position(*member);
        }
    }
    record.crew_positions.fill(battle::kNone);
    if (record.out_of_the_fight()) {
        return kCrewOutOfTheFight;
    }
    // The crew is looked for behind the vehicle object in the group's chain, or from the group's
    // first soldier if there is no such object.
    battle::soldier* first = record.vehicle_object != nullptr ? record.vehicle_object->next_in_group
                             : group != nullptr               ? group->first_soldier
                                                              : nullptr;
    battle::soldier* crew = next_crew(first);
    for (std::int32_t mount = 0; mount < team_record::kMounts && crew != nullptr; ++mount) {
        // Each mount number is offered in the main set and then in the other, so with main set 1
        // and two men the seats are mount 0 of set 1 and mount 0 of set 0. A mount that cannot be
        // used is passed over without using up a man.
        for (const std::int32_t set : {mainSet, otherSet}) {
            if (crew == nullptr || !can_man(record, set, mount)) {
                continue;
            }
            record.crew_positions[static_cast<std::size_t>(position_of(set, mount))] = crew->identity.soldier_index;
            assign_weapon_position(*crew, record, set, mount);
            crew = next_crew(crew->next_in_group);
        }
    }
    // Also returned when no one was found to seat.
    return 1;
}

void assign_weapon_position(battle::soldier& member, team_record& record, std::int32_t set, std::int32_t mount) {
    if (!valid_position(set, mount)) {
        return;
    }
    const battle::WeaponInstanceIndex weapon = record.slot_weapon(set, mount);
    member.weapons[0] = weapon;
    // The member gets a copy of the stock as it is now; use_ammunition changes the record's
    // figures and not this copy.
    for (std::int32_t kind = 0; kind < battle::kAmmunitionKinds; ++kind) {
        member.ammunition[0][static_cast<std::size_t>(kind)] = stock(record, set, mount, kind);
    }
    member.weapon_position = position_of(set, mount);
    member.forced_slot = 0;
    const battle::weapon_instance* instance = battle::weapon_instance_at(weapon);
    // The member is held to the kind already in the weapon, or to none if it is not loaded.
    member.forced_kind = instance != nullptr ? instance->loaded_kind : battle::kNone;
}

// Undoes assign_weapon_position on the soldier's side. The record's crew_positions entry is left
// to the caller, and assign_crew resets those itself.
void clear_weapon_position(battle::soldier& member) {
    member.weapons[0] = battle::kNone;
    member.weapon_position = battle::kNone;
    member.ammunition[0].fill(0);
    member.forced_slot = battle::kNone;
    member.forced_kind = battle::kNone;
}

float mount_heading(const team_record& record, std::int32_t position) {
    // Positions from kMounts upwards belong to set 1, which turns with the turret; the lower ones
    // follow the hull.
    const bool onTurret = position >= team_record::kMounts;
    return WrapHeading(onTurret ? record.turret_heading : record.hull_heading);
}

bool weapon_can_bear(const team_record& record, float direction, battle::WeaponInstanceIndex instanceIndex) {
    const battle::weapon_instance* instance = battle::weapon_instance_at(instanceIndex);
    // An instance that belongs to no vehicle, or has no valid mount, cannot bear.
    if (instance == nullptr || instance->team_record < 0 || !valid_position(instance->set, instance->mount)) {
        return false;
    }
    const std::int32_t position = position_of(instance->set, instance->mount);
    const bool hasFrame = record.mount_frames[static_cast<std::size_t>(position)][0] != 0;
    const float base = instance->set == 0 ? record.hull_heading : record.turret_heading;
    const float heading = hasFrame ? mount_heading(record, position) : base;
    const float halfArc = static_cast<float>(weapon_half_arc(instance->weapon_row)) * engine::kRadiansPerDegree;
    const float gap = std::fabs(heading - direction);
    // The gap may be small directly or across the full circle. With a half arc of 30 degrees,
    // heading 350 and direction 10 differ by 340, which is at least 330, so the weapon bears; a
    // gap of 50 does not. Gaps above a full circle are refused, so both angles should be given
    // within one turn.
    return !(gap > halfArc && (gap > kTwoPi || gap < kTwoPi - halfArc));
}

bool is_out_of_action(const team_record& record) {
    return record.is_out_of_action();
}

battle::team_record* team_record_of(const battle::soldier& member) {
    return battle::team_record_at(member.identity.team_record_index);
}

} // namespace combat
