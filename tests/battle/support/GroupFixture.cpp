/*
 * Builds groups of riflemen through the battle's own creation calls and reads back what tests
 * compare: a queued move's delay, a member by his place in the list, and the messages shown. Group
 * makes the group first, then each team, then that team's soldiers, and computes the team and
 * group values once the men stand in their places. TakeShown and ShownOf drain their queues
 * through the same helper, so their lists can be compared directly.
 */
#include "tests/battle/support/GroupFixture.h"

#include "battle/records/BattleMessages.h"
#include "battle/records/BattleTables.h"
#include "battle/records/Team.h"
#include "battle/records/UnitActions.h"

#include <cstddef>

namespace battletest {

std::int32_t QueuedMoveDelay(const battle::soldier& man) {
    const std::int32_t move = man.find_queued_action(battle::unit_action::kMove);
    // A queued move may itself hold 0, so -1 keeps "no move" apart from it.
    return move != battle::kNone ? man.pending_actions[static_cast<std::size_t>(move)].value : -1;
}

battle::full_group& GroupsOnGrid::Group(float x, float z, battle::Side side, int teams, int members) {
    battle::full_group& group = *battle::group_table[static_cast<std::size_t>(Battle().new_group())];
    group.side = side;
    for (int t = 0; t < teams; ++t) {
        const battle::TeamIndex index = Battle().new_team();
        group.add_team(index);
        battle::team& made = *battle::team_table[static_cast<std::size_t>(index)];
        for (int k = 0; k < members; ++k) {
            const battle::SoldierIndex member = Battle().new_soldier(kRifleman, false);
            battle::soldier& man = *battle::soldier_table[static_cast<std::size_t>(member)];
            man.life_state = battle::kFit;
            // With x = 10 and z = 20, member 2 of team 1 stands at (12, 0, 21).
            man.position = {x + static_cast<float>(k), 0.0f, z + static_cast<float>(t)};
            made.add_soldier(member);
        }
        made.update_position();
    }
    group.compute_centre();
    group.init_strength();
    return group;
}

battle::soldier& GroupsOnGrid::Man(const battle::full_group& group, int n) {
    battle::soldier* member = group.first_soldier;
    // n counts from 0 at the group's first soldier and must be below the number of members, as the
    // walk relies on it to stop.
    while (n-- > 0) {
        member = member->next_in_group;
    }
    return *member;
}

namespace {

ShownLines take_all(battle::BattleMessageQueue& queue) {
    ShownLines lines;
    QN_Util::String text;
    battle::GroupIndex group = battle::kNone;
    std::int32_t importance = 0;
    while (queue.PopMessage(text, group, importance)) {
        lines.emplace_back(text.ToChars(), group);
    }
    return lines;
}

} // namespace

ShownLines GroupFixture::TakeShown() {
    return take_all(Battle().messages);
}

ShownLines GroupFixture::ShownOf(const GroupEvents& events) {
    battle::BattleMessageQueue queue;
    for (const auto& [type, group] : events) {
        // The events go to a local queue, so the battle's own messages stay untouched.
        queue.PostGroupEvent(type, group);
    }
    return take_all(queue);
}

} // namespace battletest
