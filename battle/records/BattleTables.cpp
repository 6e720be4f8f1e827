/*
 * Turns battle indices into pointers through one shared bounds check, so a caller has only to test
 * for null. object_maker looks up the installed maker on every call and falls back to one that
 * makes nothing, so its callers need no null test for the maker but must still handle kNone as an
 * answer.
 */
#include "battle/records/BattleTables.h"

namespace battle {
namespace {

template <class Table>
typename Table::value_type slot_of(const Table& table, std::int32_t index) {
    // kNone is negative and ends here too, so an unset index can be looked up directly.
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        return nullptr;
    }
    return table[static_cast<std::size_t>(index)];
}

class NoBattle final : public BattleObjectMaker {
public:
    TeamIndex new_team() override { return kNone; }
    SoldierIndex new_soldier(std::int32_t /*unitId*/, bool /*isVehicle*/) override { return kNone; }
    TeamRecordIndex new_team_record() override { return kNone; }
    WeaponInstanceIndex new_weapon_instance() override { return kNone; }
    std::int32_t supply_of_side(Side /*side*/) override { return kNormalSupply; }
    soldier* find_carried_soldier(SoldierIndex /*index*/) override { return nullptr; }
};

} // namespace

full_group* group_at(GroupIndex index) {
    return slot_of(group_table, index);
}

team* team_at(TeamIndex index) {
    return slot_of(team_table, index);
}

soldier* soldier_at(SoldierIndex index) {
    return slot_of(soldier_table, index);
}

team_record* team_record_at(TeamRecordIndex index) {
    return slot_of(team_record_table, index);
}

weapon_instance* weapon_instance_at(WeaponInstanceIndex index) {
    return slot_of(weapon_instance_table, index);
}

BattleObjectMaker& object_maker() {
    // Static because a reference to it is returned; it has no state to share between callers.
    static NoBattle none;
    BattleObjectMaker* battle = battleObjectMaker.Get();
    return battle != nullptr ? *battle : none;
}

} // namespace battle
