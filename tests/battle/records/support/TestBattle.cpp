/*
 * Makes groups, teams and soldiers through the scenario's own calls, then looks each up by the
 * index returned. A new team joins its group before it receives soldiers.
 */
#include "tests/battle/records/support/TestBattle.h"

namespace battletest {
battle::full_group& BattleTest::NewGroup(battle::Side side) {
    battle::full_group& group = *battle::group_table[static_cast<std::size_t>(Battle().new_group())];
    group.side = side;
    return group;
}

battle::team& BattleTest::NewTeam(battle::full_group& group, int members, std::int32_t unitId, float x) {
    const battle::TeamIndex index = Battle().new_team();
    group.add_team(index);
    battle::team& made = *battle::team_table[static_cast<std::size_t>(index)];
    for (int k = 0; k < members; ++k) {
        const battle::SoldierIndex member = Battle().new_soldier(unitId, false);
        Soldier(member).life_state = battle::kFit;
        // Soldiers stand one unit apart: three from x 10 are at 10, 11 and 12.
        Soldier(member).position = {x + static_cast<float>(k), 0.0f, 0.0f};
        made.add_soldier(member);
    }
    return made;
}

} // namespace battletest
