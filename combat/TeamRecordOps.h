#pragma once

#include "battle/records/BattleLimits.h"

#include <cstdint>

namespace battle {
class soldier;
class team;
struct team_record;
} // namespace battle

// A vehicle's or gun's team record: its set-up, the weapons on its mounts, their ammunition stock, the crew that
// mans them and the arcs they bear in. Weapon positions are numbered mount + 4 x set.
namespace combat {

constexpr std::int32_t kCrewOutOfTheFight = -255;

// Copies the vehicle row (its id column becomes the row index), links team and group to the record, sets the
// crew class, fills the stock from the supply level (per mille) and copies the team's values.
void setup_vehicle(battle::team_record& record, battle::team& owner, std::int32_t vehicleRow, std::int32_t supply);
// Stock of each mount and kind the vehicle type carries: two general draws apiece, in set, mount, kind order.
void fill_ammunition(battle::team_record& record, std::int32_t supply);
// Every mount's weapon row becomes a mounted weapon instance, set 1 before set 0 on each mount.
void reload_weapons(battle::team_record& record);
// The new instance's index, -1 when the battle's instance table is full.
battle::WeaponInstanceIndex create_mount_weapon(std::int32_t weaponRow, battle::team_record& record, std::int32_t mount,
                                                std::int32_t set);
// The stock left; a set other than 0 or 1 (or a mount or kind outside the record) changes nothing and leaves 0.
std::int32_t use_ammunition(battle::team_record& record, std::int32_t amount, std::int32_t kind, std::int32_t set,
                            std::int32_t mount);
bool mount_has_ammunition(const battle::team_record& record, std::int32_t set, std::int32_t mount);
// Mans every position that can fire with the fit and wounded crew in group order; 1, or -255 for a vehicle
// knocked out or destroyed, whose positions all stay empty.
std::int32_t assign_crew(battle::team_record& record);
void assign_weapon_position(battle::soldier& member, battle::team_record& record, std::int32_t set, std::int32_t mount);
void clear_weapon_position(battle::soldier& member);
// Radians in [0, 2 pi): the mount's own frame once models give one; until then the hull's heading for set 0 and
// the turret's for set 1.
float mount_heading(const battle::team_record& record, std::int32_t position);
// Whether the mounted instance can bear on the direction (radians); a weapon that is not mounted cannot.
bool weapon_can_bear(const battle::team_record& record, float direction, battle::WeaponInstanceIndex instance);
// The record's group has left the battle, or its vehicle is out of action.
bool is_out_of_action(const battle::team_record& record);
// The soldier object's team record, null when he has none.
battle::team_record* team_record_of(const battle::soldier& member);

} // namespace combat
