/*
 * Shares a time budget among the thinking of soldiers and groups, and decides when a side has
 * lost. A call of update_ai spends its budget on either the soldiers or the groups, resuming at
 * the cursor where the last pass of that kind broke off, then updates support fire and looks for a
 * side with nobody left fighting. The group status is worked out apart from this, in a call of its
 * own. Start, stop, resume and finish set the running flag, without which update_ai does nothing.
 */
#include "battle/records/BattleMessages.h"
#include "battle/records/ForceManagers.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/ThinkScheduler.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"

namespace battle {
namespace {

constexpr Side kBothSides = kNone;
constexpr std::int32_t kRoutedState = 3;
constexpr std::int32_t kFullStatus = 3;

// The time is tested between thinks, not during one, so the last think of a pass may run past the
// budget.
bool within_budget(const QN_Util::GameTimer& timer) {
    return timer.GetElapsed() < ThinkScheduler::kBudgetMs;
}

// Table slots run to the highest one filled: removals leave holes below it.
template <class Index>
bool in_table(Index cursor, int mark) {
    return cursor >= 0 && cursor < mark;
}

// The cursor goes back to 0 only as a pass begins, so a pass ends at the table's end even with
// time left, and no slot is visited twice in it. With a mark of 10 and the budget spent after slot
// 6, the next pass starts at slot 7.
void soldier_pass(ThinkScheduler& scheduler) {
    if (!in_table(scheduler.soldier_cursor, table_marks.soldiers)) {
        scheduler.soldier_cursor = 0;
    }
    while (within_budget(*scheduler.think_timer) && in_table(scheduler.soldier_cursor, table_marks.soldiers)) {
        soldier* member = soldier_at(scheduler.soldier_cursor);
        if (member != nullptr && IsActive(member->life_state)) {
            member->think();
        }
        ++scheduler.soldier_cursor;
    }
}

void group_pass(ThinkScheduler& scheduler) {
    if (!in_table(scheduler.group_cursor, table_marks.groups)) {
        scheduler.group_cursor = 0;
    }
    while (within_budget(*scheduler.think_timer) && in_table(scheduler.group_cursor, table_marks.groups)) {
        if (full_group* group = group_at(scheduler.group_cursor); group != nullptr) {
            group->think();
        }
        ++scheduler.group_cursor;
    }
    // Restarted after the pass, so the period counts from the end of the group thinking and the
    // calls until then go to the soldiers.
    scheduler.group_think_timer->period = ThinkScheduler::kGroupPeriodMs;
    scheduler.group_think_timer->Reset();
}

// A soldier whose group is routed or gone does not count, even when he is fit himself.
bool fights_for(const soldier& member, Side side) {
    if (member.identity.side != side || member.kind != 0 || !IsActive(member.life_state) || member.out_of_play != 0 ||
        member.out_of_action != 0) {
        return false;
    }
    const full_group* group = group_at(member.identity.group_index);
    return group != nullptr && group->orders.morale.state != kRoutedState;
}

} // namespace

void scenario::update_ai() {
    if (!shell::ThinkingSwitchedOn() || running == 0 || shell::StepMs < 1) {
        return;
    }
    ThinkScheduler& scheduler = think_scheduler;
    if (!scheduler.think_timer) {
        scheduler.think_timer.emplace(0);
        scheduler.group_think_timer.emplace(0);
    }
    scheduler.think_timer->period = ThinkScheduler::kBudgetMs;
    scheduler.think_timer->Reset();
    // The group timer is created with a period of 0, so the first call goes to the groups.
    if (scheduler.group_think_timer->GetElapsed() < scheduler.group_think_timer->period) {
        soldier_pass(scheduler);
    } else {
        group_pass(scheduler);
    }
    update_support_fire();
    check_sides();
}

// Sides are tried in ascending order and the first without a fighting soldier loses; with nobody
// left on either, that is side 0. Once decided, the loop is skipped and the losing side stands.
bool scenario::check_sides() {
    for (Side side = 0; side < side_count && decided == 0; ++side) {
        bool fighting = false;
        if (soldier_count >= 1) {
            for (int index = 0; index < table_marks.soldiers && !fighting; ++index) {
                const soldier* member = soldier_at(index);
                fighting = member != nullptr && fights_for(*member, side);
            }
        }
        if (!fighting) {
            decided = 1;
            losing_side = side;
        }
    }
    return decided != 0;
}

std::int32_t scenario::fighting_soldiers(Side side) const {
    std::int32_t count = 0;
    for (int index = 0; index < table_marks.soldiers && soldier_count >= 1; ++index) {
        const soldier* member = soldier_at(index);
        count += member != nullptr && fights_for(*member, side) ? 1 : 0;
    }
    return count;
}

void scenario::update_group_status() {
    for (int index = 0; index < table_marks.groups; ++index) {
        full_group* group = group_at(index);
        if (group == nullptr) {
            continue;
        }
        if (group->group_state != full_group::kInAction) {
            group->engaged_status = 0;
            continue;
        }
        bool engaged = false;
        bool exposed = false;
        // The walk ends at the first engaged member, since one is enough to set the full status.
        for (const soldier* member = group->first_soldier; member != nullptr && !engaged;
             member = member->next_in_group) {
            exposed = exposed || member->exposed != 0;
            engaged =
                IsActive(member->life_state) && member->riding != 1 && member->contact_level == soldier::kInContact;
        }
        group->engaged_status = engaged ? kFullStatus : 0;
        group->exposed_status = exposed ? kFullStatus : 0;
    }
}

bool scenario::start() {
    running = 1;
    started = 1;
    if (training_game != 0) {
        force_managers().set_player_manager_state(ForceManagers::kTrainingState);
    }
    post_side_event(battle_message::kBattleBegun, kBothSides);
    return true;
}

bool scenario::finish() {
    // The flag keeps a second call from posting the end of battle again.
    if (finished == 0) {
        running = 0;
        finished = 1;
        post_side_event(battle_message::kBattleEnded, kBothSides);
    }
    return true;
}

bool scenario::stop() {
    running = 0;
    return true;
}

bool scenario::resume() {
    // Thinking can go on only in a battle that has begun and not ended; otherwise the call changes
    // nothing and still answers true.
    if (started != 0 && finished == 0) {
        running = 1;
    }
    return true;
}

} // namespace battle
