/*
 * Sets up, queries and hashes the record of one vehicle or gun. Weapons and ammunition are plain
 * numbers in the vehicle copy, found by computed column; the slot queries check list and mount,
 * read the weapon index there and, where flags matter, go on to the weapon instance. A bad slot
 * becomes kNone, which the callers turn into a plain no. The hash takes values and the vehicle
 * object's stored index, leaving out the model pointers and the crew figures.
 */
#include "battle/records/TeamRecord.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Waypoint.h"
#include "battle/records/WeaponInstance.h"
#include "util/StateHash.h"

#include <algorithm>
#include <string_view>

namespace battle {
namespace {

// Guards the column arithmetic: the list indexes two-entry column arrays directly, and list 0 with
// mount 4 would read column 44, past that list's four weapon columns 40 to 43.
bool valid_mount(int list, int mount) {
    return list >= 0 && list < team_record::kSlotLists && mount >= 0 && mount < team_record::kMounts;
}

} // namespace

void team_record::init_name() {
    constexpr std::string_view kUnknown = "Unknown";
    // Clearing the whole array first leaves the 21 bytes after the 7 letters zero; they end the
    // name and are hashed with it.
    name.fill('\0');
    std::copy(kUnknown.begin(), kUnknown.end(), name.begin());
    name_id = kNone;
    mount_damaged.fill(0);
    immobilized = 0;
    damaged = 0;
}

// Touches just four fields, so the name, the damage flags and the vehicle copy keep what they
// held. A newly built record has movement state 0 until this call makes it 2.
void team_record::reset(TeamRecordIndex slot) {
    constexpr float kStartFactor = 0.2f;
    constexpr std::int32_t kStartMovementState = 2;
    counters.fill(0);
    factor = kStartFactor;
    index = slot;
    movement_state = kStartMovementState;
}

// Either cause is enough on its own, and a missing group or vehicle object counts as no cause. The
// record's own destroyed and knocked_out flags are not read here; out_of_the_fight answers from
// those.
bool team_record::is_out_of_action() const {
    const full_group* group = group_at(group_index);
    if (group != nullptr && group->group_state == full_group::kOutOfBattle) {
        return true;
    }
    return vehicle_object != nullptr && vehicle_object->out_of_action != 0;
}

bool team_record::slot_in_use(int list, int mount) const {
    return slot_weapon(list, mount) >= 0;
}

WeaponInstanceIndex team_record::slot_weapon(int list, int mount) const {
    if (!valid_mount(list, mount)) {
        return kNone;
    }
    return vehicle[static_cast<std::size_t>(mount_weapon_column(list, mount))];
}

bool team_record::slot_has_ammunition(int list, int mount, int kind) const {
    if (!valid_mount(list, mount) || kind < 0 || kind >= kAmmunitionKinds) {
        return false;
    }
    // With five ammunition kinds to a mount, list 0, mount 3, kind 4 reads column 52 + 15 + 4 =
    // 71, the last before list 1's weapons at 72.
    return vehicle[static_cast<std::size_t>(mount_stock_column(list, mount, kind))] > 0;
}

bool team_record::slot_weapon_flag(int list, int mount) const {
    const weapon_instance* instance = weapon_instance_at(slot_weapon(list, mount));
    return instance != nullptr && (instance->flags & weapon_instance::kOutOfUse) != 0;
}

// A loaded weapon counts for the kind in it even when the stock of that kind is 0; for another
// kind the stock decides. With flags 0x08 and loaded_kind 2, kind 2 passes at once while kind 1
// needs a stock above 0. The out-of-use flag overrides both.
bool team_record::slot_counts_kind(int list, int mount, int kind) const {
    const weapon_instance* instance = weapon_instance_at(slot_weapon(list, mount));
    if (instance == nullptr || (instance->flags & weapon_instance::kOutOfUse) != 0) {
        return false;
    }
    if ((instance->flags & weapon_instance::kLoaded) != 0 && instance->loaded_kind == kind) {
        return true;
    }
    return slot_has_ammunition(list, mount, kind);
}

void team_record::AddToStateHash(QN_Util::StateHasher& digest) const {
    digest.AddLocally([&](QN_Util::StateHasher& hasher) {
        hasher.AddBytes({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
        hasher.AddInt32(name_id);
        hasher.AddBytes(mount_damaged);
        for (const std::uint8_t flag : {immobilized, damaged, knocked_out, destroyed, abandoned, crew_exposed,
                                        turret_present, hatch_open, path_flag}) {
            hasher.AddUInt32(flag);
        }
        for (const std::int32_t value :
             {crew_class, exposure_timer, vehicle_object_index, team_id, group_index, team_value, index, side,
              nationality, movement_state, hatch_type, mobility_type, main_mount, model_base, model_value}) {
            hasher.AddInt32(value);
        }
        for (const std::int32_t value : team_values) {
            hasher.AddInt32(value);
        }
        for (const auto& frame : mount_frames) {
            for (const std::int32_t value : frame) {
                hasher.AddInt32(value);
            }
        }
        for (const std::int32_t value : counters) {
            hasher.AddInt32(value);
        }
        battle::AddToStateHash(hasher, position);
        for (const float value :
             {factor, hull_heading, turret_heading, pitch, roll, hull_turn_rate, turret_turn_rate, turret_aim}) {
            hasher.AddFloat(value);
        }
        for (const engine::Vector3& point : turret_aim_points) {
            battle::AddToStateHash(hasher, point);
        }
        for (const float value : mount_aim) {
            hasher.AddFloat(value);
        }
        for (const std::int32_t value : vehicle.slots) {
            hasher.AddInt32(value);
        }
        for (const SoldierIndex member : crew_positions) {
            hasher.AddInt32(member);
        }
        for (const VehicleWheel& wheel : wheels) {
            hasher.AddInt32(wheel.side);
            hasher.AddFloat(wheel.size);
            hasher.AddFloat(wheel.angle);
        }
        // Generic because the tables differ in type: mounts has eight entries, the hull and turret
        // tables four each. The frame and muzzle pointers are skipped, since an address says
        // nothing about the state.
        const auto addMounts = [&hasher](const auto& table) {
            for (const VehicleMount& mount : table) {
                for (const std::int32_t value : {mount.arc, mount.limit, mount.centre, mount.rate}) {
                    hasher.AddInt32(value);
                }
                for (const float value : {mount.angle, mount.wanted_heading, mount.heading}) {
                    hasher.AddFloat(value);
                }
                battle::AddToStateHash(hasher, mount.muzzle_offset);
            }
        };
        addMounts(mounts);
        addMounts(hull_mounts);
        addMounts(turret_mounts);
        hasher.AddInt32(wheel_count);
        hasher.AddFloat(sight_distance);
        for (const float value : {turret_angle, last_turret_step, wanted_turret_heading, last_hull_turn_step,
                                  hull_width, base_speed, current_speed}) {
            hasher.AddFloat(value);
        }
        hasher.AddInt32(movement_mode);
    });
}

} // namespace battle
