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

// A side's supply status when the battle file names none.
inline constexpr std::int32_t kNormalSupply = 1;

// What the records ask of the battle state, which installs itself while it exists. It makes the battle's objects in
// the lowest free slot of their tables and answers the slot, -1 when the table is full.
class BattleObjectMaker {
public:
    virtual ~BattleObjectMaker() = default;
    virtual TeamIndex new_team() = 0;
    virtual SoldierIndex new_soldier(std::int32_t unitId, bool isVehicle) = 0;
    virtual TeamRecordIndex new_team_record() = 0;
    virtual WeaponInstanceIndex new_weapon_instance() = 0;
    // The supply status of a side, as the battle file gave it (kNormalSupply unless it said otherwise).
    virtual std::int32_t supply_of_side(Side side) = 0;
    // The copy of the soldier kept on the carry-over list, null when there is none.
    virtual soldier* find_carried_soldier(SoldierIndex index) = 0;
};

inline QN_Util::Installed<BattleObjectMaker> battleObjectMaker;

// The installed battle; while none runs, nothing can be made (-1), no soldier is carried over and every side has
// the normal supply.
BattleObjectMaker& object_maker();

} // namespace battle
