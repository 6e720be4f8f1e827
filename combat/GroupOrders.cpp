/*
 * Works out which order a group is carrying out and gives it a defence when it has none. A
 * followed list comes first, then the group's own order; when planning is allowed and that order
 * is not valid, a default defence is planned and handed down at once. Handing down copies the
 * group's order to its teams and active soldiers, gives the teams a point to defend and clears the
 * done marks, so the group's order has to be written beforehand. The shown_ pair looks in the same
 * places but works on a const group.
 */
#include "combat/GroupOrders.h"

#include "battle/records/BattleNeighbours.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/ThinkClock.h"
#include "combat/GridPoint.h"
#include "combat/SoldierPaths.h"
#include "combat/TeamEngagement.h"
#include "engine/core/math/Angles.h"
#include "util/VectorAngles.h"

#include <cstddef>

namespace combat {
namespace {

using battle::AIGroupOrder;
using battle::full_group;

constexpr std::int32_t kDefaultRadius = 150;
constexpr std::int32_t kDefaultArc = 90;
constexpr std::int32_t kAmbushRadius = 50;
constexpr std::int32_t kHideRadius = 25;

// Truncates towards zero: 1.0 radian is 57.29 degrees and gives 57.
std::int32_t degrees(float radians) {
    return static_cast<std::int32_t>(radians * engine::kDegreesPerRadian);
}

// The range test has to come first, since `current` serves as an index right after it.
bool valid_list_position(const battle::AIGroupOrderList& orders) {
    return orders.current >= 0 && orders.current < battle::AIGroupOrderList::kCapacity &&
           orders.orders[static_cast<std::size_t>(orders.current)].valid != 0;
}

// A defend-type order of its own, as its morale state turns it.
void plan_defend(full_group& group, std::int32_t kind, std::int32_t issueTurn, std::int32_t facing, std::int32_t radius,
                 std::int32_t arc) {
    // Morale changes only the kind and the radius; facing and arc stay as the caller gave them. A
    // default defence of 150 with arc 90 becomes an Ambush of 50 with arc 90 for a Broken group,
    // and a Hide of 25 with arc 90 for a Routed one.
    switch (group.orders.morale.state) {
        case battle::Broken:
            kind = battle::Ambush;
            radius = kAmbushRadius;
            break;
        case battle::Routed:
        case battle::Surrendered:
        case battle::Eliminated:
            kind = battle::Hide;
            radius = kHideRadius;
            break;
        default:
            break;
    }
    group.orders.current_order.SetAroundTargetOrder(kind, issueTurn, facing, radius, arc);
}

} // namespace

std::int32_t current_order_kind(full_group& group, bool plan) {
    AIGroupOrder order;
    if (!current_order(group, order, plan)) {
        return battle::kNone;
    }
    // An order returned without its valid mark counts as Defend, the same fallback
    // hand_down_defence uses.
    return order.valid != 0 ? order.kind : battle::Defend;
}

bool current_order(full_group& group, AIGroupOrder& order, bool plan) {
    if (group.group_state != full_group::kInAction) {
        return false;
    }
    battle::AIGroupOrderList& orders = group.orders;
    if (orders.follow_list != 0) {
        if (valid_list_position(orders)) {
            order = orders.GetListOrder();
            return true;
        }
        // With the mark cleared, the group's own order takes over in this call and in later ones.
        orders.follow_list = 0;
    }
    if (orders.current_order.valid == 0) {
        if (!plan) {
            return false;
        }
        // Planning comes before handing down, because hand_down_defence copies whatever the
        // group's current order holds.
        plan_default_order(group);
        hand_down_defence(group);
    }
    order = orders.current_order;
    return true;
}

std::int32_t shown_order_kind(const full_group& group) {
    AIGroupOrder order;
    return shown_order(group, order) ? order.kind : battle::kNone;
}

bool shown_order(const full_group& group, AIGroupOrder& order) {
    if (group.group_state != full_group::kInAction) {
        return false;
    }
    const battle::AIGroupOrderList& orders = group.orders;
    if (orders.follow_list != 0 && valid_list_position(orders)) {
        order = orders.GetListOrder();
        return true;
    }
    if (orders.current_order.valid == 0) {
        return false;
    }
    order = orders.current_order;
    return true;
}

void plan_default_order(full_group& group) {
    const std::int32_t turn = battle::present_issue_turn();
    group.orders.current_order.Reset();
    // A negative heading stands for none. The side's heading is stored on the group, so later
    // plans start from it too.
    if (group.threat_heading < 0.0f) {
        group.threat_heading = QN_Util::VectorYaw(battle::neighbours().side_reference_vector(group.side));
    }
    plan_heading_defence(group, turn);
}

void plan_heading_defence(full_group& group, std::int32_t issueTurn) {
    plan_defend(group, battle::Defend, issueTurn, degrees(group.threat_heading), kDefaultRadius, kDefaultArc);
}

bool hand_down_defence(full_group& group) {
    // The men are halted before defend_at runs; halting them afterwards would also cancel any move
    // begun there.
    stop_soldiers(group);
    const AIGroupOrder& order = group.orders.current_order;
    const std::int32_t kind = order.valid != 0 ? order.kind : battle::Defend;
    for (battle::team* member = group.first_team; member != nullptr; member = member->next_in_group) {
        member->orders.current_order.SetAroundTargetOrder(kind, order.issue_turn, order.facing, order.radius,
                                                          order.arc);
    }
    // The offset counter counts every soldier of the chain, fit or not.
    std::size_t next = 0;
    for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        // A casualty still uses up his entry, so the men behind him in the chain keep the offsets
        // they would have had anyway. Past the end of the table the offsets start over.
        const std::int32_t offset = full_group::kFacingOffsets[next];
        next = (next + 1) % full_group::kFacingOffsets.size();
        if (battle::IsActive(member->life_state)) {
            member->orders.current_order.SetAroundTargetOrder(kind, order.issue_turn, order.facing + offset,
                                                              order.radius, order.arc);
        }
    }
    // With a cause group, the teams are given its centre and its distance as reach. Ambush and
    // Hide ignore the cause and use a point worked out from the group's own centre, facing and
    // radius.
    const full_group* cause = group.orders.CauseGroup();
    if (cause == nullptr || (order.valid != 0 && (order.kind == battle::Ambush || order.kind == battle::Hide))) {
        const engine::Vector3 point = defended_point(group.centre, order.facing, order.radius);
        for (battle::team* member = group.first_team; member != nullptr; member = member->next_in_group) {
            defend_at(*member, point, order.radius);
        }
    } else {
        const std::int32_t reach = battle::whole_distance_3d(cause->centre, group.centre);
        for (battle::team* member = group.first_team; member != nullptr; member = member->next_in_group) {
            defend_at(*member, cause->centre, reach);
        }
    }
    set_done(group, false);
    return true;
}

void set_done(full_group& group, bool isDone) {
    const auto value = static_cast<std::uint8_t>(isDone ? 1 : 0);
    group.orders.done = value;
    for (battle::team* member = group.first_team; member != nullptr; member = member->next_in_group) {
        member->orders.done = value;
    }
    for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        // Men who are not active keep their old mark.
        if (battle::IsActive(member->life_state)) {
            member->orders.done = value;
        }
    }
}

void stop_soldiers(full_group& group) {
    for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (member->riding == 0) {
            stop_moving(*member);
        }
    }
}

} // namespace combat
