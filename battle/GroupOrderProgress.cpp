/*
 * Carries a group from one order to the next. order_step replans when orders.replan is set;
 * otherwise it asks is_order_done and, on a yes, lets finish_list go on to the next list order or
 * plan a new one. The done flag links these steps: is_order_done sets it and answers from it at
 * once afterwards, until a newly started order clears it.
 */
#include "battle/records/FlatDistance.h"
#include "battle/records/ForceManagers.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/Soldier.h"
#include "combat/GroupOrders.h"

#include <cstdint>

namespace battle {
namespace {

constexpr float kArrivalReach = 3.0f;
// A man still answering the contact: his reaction to coming under fire, firing, signalling.
constexpr std::int32_t kContactActions[] = {12, 13, 23};

bool dealing_with_contact(const soldier& member) {
    for (const std::int32_t action : kContactActions) {
        // A queued action counts like the present one, so a man between two actions is not taken
        // to be finished with the contact.
        if (member.action == action || member.find_queued_action(action) >= 0) {
            return true;
        }
    }
    return false;
}

} // namespace

void full_group::order_step() {
    if (orders.replan != 0) {
        if (orders.morale.state != Normal) {
            if (group_state != kOutOfBattle) {
                plan_morale_order();
                hand_down_order();
            }
            set_follow_list(false);
        } else if (orders.count > 0 || orders.current_order.valid != 0) {
            combat::plan_default_order(*this);
            hand_down_order();
        }
        // Cleared even when no branch above had anything to plan; left set, it would keep later
        // steps from reaching is_order_done.
        orders.replan = 0;
    } else if (is_order_done()) {
        finish_list();
    }
}

bool full_group::is_order_done() {
    if (orders.done != 0) {
        return true;
    }
    bool allDone = true;
    for (const soldier* member = first_soldier; member != nullptr; member = member->next_in_group) {
        // A man who is no longer active counts as done, so casualties cannot hold the order open.
        allDone = allDone && (!IsActive(member->life_state) || member->orders.done != 0);
    }
    if (first_soldier == nullptr || allDone) {
        orders.done = 1;
        return true;
    }
    AIGroupOrder order;
    const std::int32_t kind = combat::current_order_kind(*this, true);
    if (kind >= Assault && kind <= Caution && combat::current_order(*this, order, true)) {
        // The group's centre decides arrival, so men may still lag behind. The larger axis
        // distance counts: offsets of 2.9 and 2.9 have arrived, 3.0 on one axis has not.
        if (chebyshev_distance_f(centre, order.point) < kArrivalReach) {
            combat::stop_soldiers(*this);
            orders.done = 1;
            return true;
        }
        return false;
    }
    // An order with the contact flag can also end once in_contact is 0, which think sets after 30
    // seconds without contact, and no active man has a contact action running or queued.
    if (orders.contact != 0 && in_contact == 0) {
        for (const soldier* member = first_soldier; member != nullptr; member = member->next_in_group) {
            if (IsActive(member->life_state) && dealing_with_contact(*member)) {
                return false;
            }
        }
        orders.done = 1;
        return true;
    }
    return false;
}

bool full_group::has_next_list_order() const {
    return orders.follow_list != 0 && orders.IsValidOrder(orders.current + 1);
}

bool full_group::advance_list() {
    // The index moves on even if the order then fails to start; finish_list handles that by
    // falling through to its Clear and planning afresh.
    ++orders.current;
    const bool started = start_list_order(true);
    if (started) {
        combat::set_done(*this, false);
    }
    return started;
}

void full_group::finish_list() {
    const bool normal = orders.morale.state == Normal;
    if (normal) {
        force_managers().report_group_ready(group_index);
        if (has_next_list_order()) {
            if (advance_list()) {
                return;
            }
        } else if (!is_vehicle_group()) {
            orders.contact = 0;
        }
    }
    orders.Clear();
    // plan_default_order gives no answer and counts as planned, whereas a morale order that could
    // not be set is not handed down.
    bool planned = true;
    if (normal) {
        combat::plan_default_order(*this);
    } else {
        planned = plan_morale_order();
    }
    if (planned) {
        hand_down_order();
    }
}

} // namespace battle
