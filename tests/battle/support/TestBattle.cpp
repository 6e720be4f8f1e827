/*
 * Fills the battle's global tables for tests and empties them again. The maker puts each new
 * object into the lowest free slot of its table and hands back the slot number, or kNone when the
 * table is full. The fixture builds on it: NewGroup makes a group, and NewTeam adds a team to it
 * with fit soldiers in a row. The tables own the objects, so references to them hold only until
 * the maker is destroyed.
 */
#include "tests/battle/support/TestBattle.h"

#include "gamedata/DatabaseLookups.h"
#include "gamedata/GameTables.h"
#include "gamedata/TypeTables.h"

namespace battletest {
namespace {

template <class Table>
std::int32_t lowest_free(const Table& table) {
    // A null entry marks a free slot: with slots 0 and 2 taken, the result is 1.
    for (std::size_t slot = 0; slot < table.size(); ++slot) {
        if (table[slot] == nullptr) {
            return static_cast<std::int32_t>(slot);
        }
    }
    return battle::kNone;
}

template <class Table>
void empty(Table& table) {
    for (auto& slot : table) {
        delete slot;
        // Clearing the slot after the delete makes it free again, so the next test starts from
        // slot 0.
        slot = nullptr;
    }
}

} // namespace

TestObjectMaker::~TestObjectMaker() {
    empty(battle::soldier_table);
    empty(battle::team_table);
    empty(battle::group_table);
    empty(battle::team_record_table);
    empty(battle::weapon_instance_table);
    battle::battleObjectMaker.Remove(*this);
}

battle::GroupIndex TestObjectMaker::new_group() {
    const std::int32_t slot = lowest_free(battle::group_table);
    if (slot != battle::kNone) {
        auto* group = new battle::full_group();
        group->group_index = slot;
        battle::group_table[static_cast<std::size_t>(slot)] = group;
    }
    return slot;
}

battle::TeamIndex TestObjectMaker::new_team() {
    const std::int32_t slot = lowest_free(battle::team_table);
    if (slot != battle::kNone) {
        auto* made = new battle::team();
        made->init(slot);
        battle::team_table[static_cast<std::size_t>(slot)] = made;
    }
    return slot;
}

battle::SoldierIndex TestObjectMaker::new_soldier(std::int32_t unitId, bool isVehicle) {
    using namespace RV_GameSystem;
    const std::int32_t slot = lowest_free(battle::soldier_table);
    if (slot == battle::kNone) {
        return slot;
    }
    auto* made = new battle::soldier();
    made->identity.soldier_index = slot;
    if (isVehicle) {
        const std::int32_t row = FindVehicleIndex(unitId);
        // A vehicle takes the first unit row whatever its id; its own row in the vehicle table is
        // kept in unit_class.
        made->unit_row = Unit_data_base.records[0];
        // The row is checked first, so a negative one never indexes the table. Column 24 above 3
        // gives kind 1; 3 or less, or no row, gives kind 2.
        made->kind = row >= 0 && Vehicle_data_base.records[static_cast<std::size_t>(row)][24] > 3 ? 1 : 2;
        made->facts.unit_class = row;
    } else {
        const std::int32_t row = FindUnitIndex(unitId);
        // An id without a row still makes a soldier: he keeps his default row and profile, and
        // unit_class holds the negative result.
        if (row >= 0) {
            made->unit_row = Unit_data_base.records[static_cast<std::size_t>(row)];
            made->facts.take_profile(Unit_data_base.templates[static_cast<std::size_t>(row)]);
        }
        made->facts.unit_class = row;
    }
    made->facts.unit_id = unitId;
    battle::soldier_table[static_cast<std::size_t>(slot)] = made;
    return slot;
}

battle::TeamRecordIndex TestObjectMaker::new_team_record() {
    const std::int32_t slot = lowest_free(battle::team_record_table);
    if (slot != battle::kNone) {
        battle::team_record_table[static_cast<std::size_t>(slot)] = new battle::team_record();
    }
    return slot;
}

battle::WeaponInstanceIndex TestObjectMaker::new_weapon_instance() {
    const std::int32_t slot = lowest_free(battle::weapon_instance_table);
    if (slot != battle::kNone) {
        auto* made = new battle::weapon_instance();
        made->index = slot;
        battle::weapon_instance_table[static_cast<std::size_t>(slot)] = made;
    }
    return slot;
}

battle::soldier* TestObjectMaker::find_carried_soldier(battle::SoldierIndex index) {
    // Only soldiers the test itself entered in the map are found; other indices give null.
    const auto found = carried.find(index);
    return found != carried.end() ? found->second : nullptr;
}

BattleTest::BattleTest() {
    fixture_.WriteDefaultDataSet();
    RV_GameSystem::LoadDatabases();
}

battle::full_group& BattleTest::NewGroup(battle::Side side) {
    battle::full_group& group = *battle::group_table[static_cast<std::size_t>(maker_.new_group())];
    group.side = side;
    return group;
}

battle::team& BattleTest::NewTeam(battle::full_group& group, int members, std::int32_t unitId, float x) {
    const battle::TeamIndex index = maker_.new_team();
    group.add_team(index);
    battle::team& made = *battle::team_table[static_cast<std::size_t>(index)];
    for (int k = 0; k < members; ++k) {
        const battle::SoldierIndex member = maker_.new_soldier(unitId, false);
        Soldier(member).life_state = battle::kFit;
        // The men stand one unit apart at z = 0: from x = 40, two of them stand at 40 and 41.
        // Tests that need another z move them afterwards.
        Soldier(member).position = {x + static_cast<float>(k), 0.0f, 0.0f};
        made.add_soldier(member, false, nullptr);
    }
    return made;
}

} // namespace battletest
