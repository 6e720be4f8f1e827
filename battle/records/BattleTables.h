#pragma once

#include "battle/records/BattleLimits.h"
#include "util/Installed.h"

#include <array>
#include <cstdint>

namespace battle {

class full_group;
class soldier;
class team;
struct team_record;
struct weapon_instance;

// The battle's five tables, indexed by the objects' own indices; an empty slot is null. The battle state owns
// what they point at.
inline std::array<full_group*, kMaxGroups> group_table{};
inline std::array<team*, kMaxTeams> team_table{};
inline std::array<soldier*, kMaxSoldiers> soldier_table{};
inline std::array<team_record*, kMaxTeamRecords> team_record_table{};
inline std::array<weapon_instance*, kMaxWeaponInstances> weapon_instance_table{};

// Null for an index outside the table or an empty slot.
full_group* group_at(GroupIndex index);
team* team_at(TeamIndex index);
soldier* soldier_at(SoldierIndex index);
team_record* team_record_at(TeamRecordIndex index);
weapon_instance* weapon_instance_at(WeaponInstanceIndex index);

// What the records ask of the battle state. It makes the battle's objects in the lowest free slot of their tables and
// answers the slot, -1 when the table is full. The battle state installs its own; until then nothing can be made.
class BattleObjectMaker {
public:
    virtual ~BattleObjectMaker() = default;
    virtual TeamIndex new_team() { return kNone; }
    virtual SoldierIndex new_soldier(std::int32_t /*unitId*/, bool /*isVehicle*/) { return kNone; }
    virtual TeamRecordIndex new_team_record() { return kNone; }
    virtual WeaponInstanceIndex new_weapon_instance() { return kNone; }
    // The supply status of a side, as the battle file gave it (1 unless it said otherwise).
    virtual std::int32_t supply_of_side(Side /*side*/) { return 1; }
    // The copy of the soldier kept on the carry-over list, null when there is none.
    virtual soldier* find_carried_soldier(SoldierIndex /*index*/) { return nullptr; }
};

inline QN_Util::Installed<BattleObjectMaker> battleObjectMaker;

BattleObjectMaker& object_maker();

} // namespace battle
