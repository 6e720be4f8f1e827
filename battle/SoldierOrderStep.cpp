/*
 * Runs one thinking step of a soldier's orders, from movement through finished orders to the
 * choice of a target. A soldier without a move order may take over his group's move; one who has a
 * move order checks whether he has arrived or must set off again. Setting orders.done is the
 * signal that passes control on: a finished order is then replaced by a fire order from his list
 * or cleared, and an invalid one gives way to a default defence. Only after that may he pick a
 * target, and doing so can put his whole group in contact.
 */
#include "battle/SoldierActivity.h"
#include "battle/SoldierEngage.h"
#include "battle/WeaponGroups.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/ThinkClock.h"
#include "battle/records/UnitActions.h"
#include "battle/records/WeaponTable.h"
#include "combat/SoldierSight.h"

#include "combat/Engagement.h"
#include "combat/GroupOrders.h"
#include "combat/SoldierMoves.h"
#include "combat/UnitTurning.h"
#include <algorithm>

namespace battle {
namespace {

constexpr float kFollowDistance = 5.0f;
constexpr float kArrivedDistance = 2.5f;
constexpr std::int64_t kRestartAfterTurns = 150;
constexpr std::int32_t kQuietContactMs = 30000;
constexpr std::int32_t kShortestFireReach = 150;
constexpr std::uint32_t kVehicleRetargetPeriod = 5000;
constexpr std::int32_t kMoveRange = 1;

// Relies on the move orders standing together in the enumeration, with Assault first and Caution
// last.
bool is_move(std::int32_t kind) {
    return kind >= Assault && kind <= Caution;
}

std::int32_t move_mode(std::int32_t kind) {
    return kind == Assault ? 0 : kind == Caution ? 2 : 1;
}

bool training() {
    return scenario_instance != nullptr && scenario_instance->training_game != 0;
}

// The orders themselves go; his own order, flags and morale stay.
void empty_list(AIGroupOrderList& list) {
    // After this the list has no current entry, so finish_done_order no longer finds a fire order
    // in it.
    for (AIGroupOrder& order : list.orders) {
        if (order.valid != 0) {
            order.Reset();
        }
    }
    list.count = 0;
    list.current = kNone;
}

bool holds_area_weapon(const soldier& member) {
    // The row is checked before the weapon table is read, so a slot without a valid weapon answers
    // false.
    const std::int32_t row = weapon_of_slot(member, member.slot_in_use(1));
    return valid_weapon_row(row) && weapon_group_of_id(weapon_value(row, weapon_column::kId)) == WeaponGroup::CrouchE;
}

// He faces the point and stays ready to fire there.
void face_fire_point(soldier& member, const engine::Vector3& point) {
    combat::turn_towards(member, point, 0);
    // The reach never falls below 150: a point 80 away gives 150, one 220 away gives 220.
    member.defend_range = std::max(whole_distance_3d(point, member.position), kShortestFireReach);
    member.queue_action(unit_action::kWait, kNone, 0, 0);
}

void mark_group_done(full_group& group) {
    for (soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        member->orders.done = 1;
    }
}

// A fire order of his list.
void carry_out_fire_order(soldier& member, full_group* group, const AIGroupOrder& order) {
    switch (order.kind) {
        case FireAtGroup: {
            // The enemy he already tracks comes first, provided he is active and in sight. Next
            // comes the best target in the ordered group, and failing that he only faces the
            // group's centre.
            const soldier* tracked = soldier_at(member.tracked_enemy);
            if (tracked != nullptr && IsActive(tracked->life_state) && combat::can_see_soldier(member, *tracked) &&
                engage_soldier(member, member.tracked_enemy, tracked->is_vehicle() || tracked->riding != 0)) {
                // Clearing done keeps order_step from carrying the order out again until something
                // sets it anew.
                member.orders.done = 0;
                return;
            }
            full_group* target = group_at(order.target_group);
            if (target != nullptr && target->group_state != full_group::kInAction) {
                target = nullptr;
            }
            if (target != nullptr) {
                const SoldierIndex best = member.best_target_in_group(target->group_index);
                if (best != kNone && engage_soldier(member, best, target->is_vehicle_group())) {
                    member.orders.done = 0;
                    return;
                }
                // Here done stays set, so a later step tries the same group again.
                face_fire_point(member, target->centre);
            } else {
                // The ordered group is gone or no longer in action, which makes the rest of the
                // list void as well.
                empty_list(member.orders);
            }
            return;
        }
        case FireAtPoint:
            // With an area weapon in fire mode 1 he does not engage from here; the order is marked
            // done for every soldier in the group instead.
            if (holds_area_weapon(member) && member.fire_mode == 1) {
                if (group != nullptr) {
                    mark_group_done(*group);
                }
                return;
            }
            if (const team* own = team_at(member.identity.team_index);
                combat::engage_point(member, order.point, false, own != nullptr && own->throw_budget > 0)) {
                member.orders.done = 0;
            }
            return;
        default:
            if (holds_area_weapon(member) && member.fire_mode == 1) {
                if (group != nullptr) {
                    mark_group_done(*group);
                }
                return;
            }
            // The remaining kinds of the fire range only turn him to the point and leave him
            // waiting there, with done still set.
            face_fire_point(member, order.point);
            return;
    }
}

// Called for a soldier whose own order is not a move. He joins the group's move if he follows the
// list and is at least 5 away along the larger axis; otherwise he counts as finished.
void follow_group(soldier& member, full_group& group) {
    if (!is_move(combat::current_order_kind(group, true)) || member.orders.done != 0) {
        return;
    }
    AIGroupOrder order;
    const bool had = combat::current_order(group, order, true);
    if (member.orders.follow_list != 0 && had &&
        larger_axis_distance(order.point, member.position) >= kFollowDistance) {
        // The order is stored with the way from him to the goal, while start_move gets the goal
        // itself. Standing at x 90 with the goal at x 100, he stores an offset of 10.
        const engine::Vector3 offset{order.point.x - member.position.x, order.point.y - member.position.y,
                                     order.point.z - member.position.z};
        member.add_point_order(false, order.kind, present_issue_turn(), offset);
        combat::start_move(member, order.point, move_mode(order.kind), kMoveRange, 0);
    } else {
        member.orders.done = 1;
    }
}

// Restarts a move that has come to nothing: no route, no movement running or queued, and more than
// 150 turns since the order was issued. An order from turn 1000 can restart at turn 1151, not at
// 1150. His group must also be free of the contact flag, with its last contact at least 30 seconds
// old.
bool may_restart_move(const soldier& member, const full_group* group, const AIGroupOrder& order) {
    if (member.path != nullptr || activity::MovingOrTurning(member.action) || activity::move_pending(member) ||
        next_frame_turn() - order.issue_turn <= kRestartAfterTurns) {
        return false;
    }
    return group == nullptr ||
           (game_clock_now() - group->last_contact_time >= kQuietContactMs && group->orders.contact == 0);
}

void carry_out_move(soldier& member, const full_group* group) {
    const AIGroupOrder order = member.current_order_copy();
    if (larger_axis_distance(order.point, member.position) < kArrivedDistance) {
        // order_step looks at done right after this, so arriving and finishing the order happen in
        // the same step.
        member.orders.done = 1;
    } else if (may_restart_move(member, group, order)) {
        combat::start_move(member, order.point, move_mode(order.kind), kMoveRange, 0);
    }
}

// Reached only with done set. A fire order at the current place of his list is carried out, any
// other list is emptied, and a single order is reset.
void finish_done_order(soldier& member, full_group* group) {
    AIGroupOrderList& list = member.orders;
    // The index is checked before the kinds are read, so a list without a current entry falls
    // through to the other branches.
    const bool fireOrder = list.follow_list != 0 && list.IsValidOrder(list.current) &&
                           list.KindAt(list.current) >= SmokeAtPoint && list.KindAt(list.current) <= FireAtPoint;
    if (fireOrder) {
        // While the delay runs the order is left untouched and waits for a later step.
        if (member.retarget_delay < 0) {
            carry_out_fire_order(member, group, list.GetListOrder());
        }
    } else if (list.follow_list != 0) {
        if (list.count > 0) {
            empty_list(list);
        }
    } else {
        // The reset order is no longer valid, so order_step plans a default defence straight
        // afterwards.
        list.current_order.Reset();
    }
    // Tested again because a fire order that has just started clears done. For kinds 1 to 3 one
    // finished vehicle finishes the order of its whole group, but only while the group's morale is
    // normal.
    if (list.done != 0 && member.kind >= 1 && member.kind <= 3 && group != nullptr &&
        group->orders.morale.state == Normal) {
        group->orders.done = 1;
    }
}

// Clears the firing mark once no shot, throw, move or close assault is running or queued. Until
// then ready_to_choose refuses a new target.
void drop_finished_fire(soldier& member) {
    using namespace activity;
    if (member.firing != 0 && member.retarget_delay < 0 && member.action != kThrowing && member.action != kFiring &&
        member.action != unit_action::kMove && member.action != kCloseAssault &&
        !any_pending(member, {kThrowing, kFiring, unit_action::kMove, kCloseAssault, kTurning})) {
        member.firing = 0;
    }
}

void mark_contact(full_group& group, bool contactFlag) {
    if (contactFlag) {
        group.orders.contact = 1;
    }
    // The time is stamped only when contact begins; further calls during the same contact leave it
    // alone.
    if (group.in_contact == 0) {
        group.in_contact = 1;
        group.last_contact_time = game_clock_now();
    }
}

// Smoke or the threat group while in contact, else the arc; what came of it.
struct TargetChoice {
    bool smoked = false;
    bool engaged = false;
};

bool engage_best(soldier& member, SoldierIndex best) {
    const soldier* target = soldier_at(best);
    return target != nullptr && engage_soldier(member, best, target->is_vehicle() || target->riding != 0);
}

// With inContact set the group must not be null; both callers see to that.
TargetChoice choose_target(soldier& member, const full_group* group, bool inContact, std::int32_t arcKind) {
    TargetChoice choice;
    if (inContact) {
        // Smoke that was fired uses up the step, and no target is sought.
        if (member.smoke_check()) {
            choice.smoked = true;
            return choice;
        }
        const full_group* threat = group->threat_group;
        // A threat group out of action is passed on as kNone rather than by its index.
        const GroupIndex threatIndex =
            threat != nullptr && threat->group_state == full_group::kInAction ? threat->group_index : kNone;
        choice.engaged = engage_best(member, member.best_target_in_group(threatIndex));
    }
    // Also the way out when the threat group offered nobody he could engage.
    if (!choice.engaged) {
        choice.engaged = engage_best(member, member.best_target_in_arc(arcKind));
    }
    return choice;
}

// Vehicles wait for their target timer, which is started after an engagement in defence. In a
// training game no one chooses targets by himself.
bool ready_to_choose(const soldier& member) {
    if (member.is_vehicle() && !timer_due(member.target_timer)) {
        return false;
    }
    return member.firing == 0 && member.retarget_delay < 0 && !training();
}

void choose_on_the_move(soldier& member, full_group* group, std::int32_t kind) {
    if (!ready_to_choose(member) || (group != nullptr && group->orders.morale.state != Normal)) {
        return;
    }
    // An assault ignores the group's contact, so it skips smoke and the threat group and searches
    // only the arc.
    const bool inContact = group != nullptr && group->in_contact != 0 && kind != Assault;
    const TargetChoice choice = choose_target(member, group, inContact, kind);
    if (group != nullptr && (choice.smoked || choice.engaged || inContact)) {
        mark_contact(*group, true);
    }
}

void choose_in_defence(soldier& member, full_group* group, std::int32_t kind) {
    if (!ready_to_choose(member)) {
        return;
    }
    const bool inContact = group != nullptr && group->in_contact != 0;
    const TargetChoice choice = choose_target(member, group, inContact, kind);
    if (group != nullptr && (choice.smoked || choice.engaged || inContact)) {
        const std::int32_t groupKind = combat::current_order_kind(*group, false);
        // In defence the contact flag, which holds back restarted moves, is raised only when the
        // group itself is ordered to defend or ambush. On the move it is raised in every case.
        mark_contact(*group, groupKind == Defend || groupKind == Ambush);
    }
    if (member.is_vehicle() && choice.engaged) {
        restart_timer(member.target_timer, kVehicleRetargetPeriod);
    }
}

} // namespace

bool engage_soldier(soldier& member, SoldierIndex target, bool targetIsVehicle) {
    team* own = team_at(member.identity.team_index);
    if (!combat::engage_unit(member, target, targetIsVehicle, own != nullptr && own->throw_budget > 0)) {
        return false;
    }
    // The throw is charged after the engagement has started, so a refused one costs the team
    // nothing.
    if (own != nullptr && member.slot_in_use() == kThrownSlot) {
        own->use_throw_budget();
    }
    return true;
}

// The order of the steps matters: finished orders are settled before the default defence is
// planned, and the firing mark is dropped before a target is chosen.
void soldier::order_step() {
    if (riding != 0) {
        return;
    }
    full_group* group = group_at(identity.group_index);
    if (!is_move(current_order_kind())) {
        if (group != nullptr) {
            follow_group(*this, *group);
        }
    } else if (orders.done == 0) {
        carry_out_move(*this, group);
    }
    if (orders.done != 0) {
        finish_done_order(*this, group);
    }
    if (orders.current_order.valid == 0) {
        plan_default_defence();
    }
    drop_finished_fire(*this);
    // Read afresh, since the steps above may have replaced the order he came in with.
    const std::int32_t kind = current_order_kind();
    if (is_move(kind)) {
        choose_on_the_move(*this, group, kind);
    } else if (kind == Defend || kind == Ambush) {
        choose_in_defence(*this, group, kind);
    }
}

} // namespace battle
