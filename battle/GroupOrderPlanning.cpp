#include "battle/GridPoint.h"
#include "battle/OtherSide.h"
#include "battle/ThinkClock.h"
#include "battle/records/BattleNeighbours.h"
#include "battle/records/CombatLink.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "engine/core/math/Angles.h"
#include "util/VectorAngles.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace battle {
namespace {

constexpr std::int32_t kDefaultRadius = 150;
constexpr std::int32_t kDefaultArc = 90;
constexpr std::int32_t kAmbushRadius = 50;
constexpr std::int32_t kHideRadius = 25;
// How far a broken or routed group runs at a time.
constexpr float kFlightReach = 20.0f;

std::int32_t degrees(float radians) {
    return static_cast<std::int32_t>(radians * engine::kDegreesPerRadian);
}

engine::Vector3 minus(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

engine::Vector3 plus(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// `reach` units from `from` along `direction` (unchanged for a direction of no length), on the ground.
engine::Vector3 ground_point_along(const engine::Vector3& from, engine::Vector3 direction, float reach) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    const float scale = length > 0.0f ? reach / length : 0.0f;
    return snapped_to_ground(
        {from.x + direction.x * scale, from.y + direction.y * scale, from.z + direction.z * scale});
}

bool valid_list_position(const AIGroupOrderList& orders) {
    return orders.current >= 0 && orders.current < AIGroupOrderList::kCapacity &&
           orders.orders[static_cast<std::size_t>(orders.current)].valid != 0;
}

} // namespace

std::int32_t full_group::current_order_kind(bool plan) {
    AIGroupOrder order;
    if (!current_order(order, plan)) {
        return kNone;
    }
    return order.valid != 0 ? order.kind : Defend;
}

bool full_group::current_order(AIGroupOrder& order, bool plan) {
    if (group_state != kInAction) {
        return false;
    }
    if (orders.follow_list != 0) {
        if (valid_list_position(orders)) {
            order = orders.GetListOrder();
            return true;
        }
        orders.follow_list = 0;
    }
    if (orders.current_order.valid == 0) {
        if (!plan) {
            return false;
        }
        plan_default_order();
        hand_down_order();
    }
    order = orders.current_order;
    return true;
}

std::int32_t full_group::shown_order_kind() const {
    AIGroupOrder order;
    return shown_order(order) ? order.kind : kNone;
}

bool full_group::shown_order(AIGroupOrder& order) const {
    if (group_state != kInAction) {
        return false;
    }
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

void full_group::plan_default_order() {
    const std::int32_t turn = present_issue_turn();
    orders.current_order.Reset();
    if (threat_heading < 0.0f) {
        threat_heading = QN_Util::VectorYaw(neighbours().side_reference_vector(side));
    }
    plan_defend(Defend, turn, degrees(threat_heading), kDefaultRadius, kDefaultArc);
}

void full_group::plan_defend(std::int32_t kind, std::int32_t issueTurn, std::int32_t facing, std::int32_t radius,
                             std::int32_t arc) {
    switch (orders.morale.state) {
        case Broken:
            kind = Ambush;
            radius = kAmbushRadius;
            break;
        case Routed:
        case Surrendered:
        case Eliminated:
            kind = Hide;
            radius = kHideRadius;
            break;
        default:
            break;
    }
    orders.current_order.SetAroundTargetOrder(kind, issueTurn, facing, radius, arc);
}

bool full_group::plan_morale_order() {
    const full_group* cause = orders.CauseGroup();
    const std::int32_t turn = present_issue_turn();
    orders.current_order.Reset();
    const std::int32_t state = orders.morale.state;
    const bool atMapEdge = combat().in_outer_square_ring(centre);
    switch (state) {
        case Broken:
        case Berserk:
            if (state == Broken && atMapEdge) {
                plan_default_order();
                return true;
            }
            if (cause == nullptr || cause->group_state != kInAction) {
                plan_defend(Defend, turn, degrees(threat_heading), kDefaultRadius, kDefaultArc);
                return true;
            }
            if (state == Berserk) {
                return orders.current_order.SetPointOrder(Assault, turn, cause->centre);
            }
            return orders.current_order.SetPointOrder(
                Assault, turn, ground_point_along(centre, minus(centre, cause->centre), kFlightReach));
        case Routed: {
            if (atMapEdge) {
                plan_default_order();
                return true;
            }
            const Side away = cause != nullptr ? cause->side : OtherSide(side);
            const engine::Vector3 direction = neighbours().side_reference_vector(away);
            return orders.current_order.SetPointOrder(Assault, turn,
                                                      ground_point_along(centre, direction, kFlightReach));
        }
        case Surrendered:
        case Eliminated:
            return true;
        default:
            plan_default_order();
            return true;
    }
}

bool full_group::hand_down_order() {
    stop_soldiers();
    const AIGroupOrder& order = orders.current_order;
    const engine::Vector3 displacement = order.IsMove() ? minus(order.point, centre) : engine::Vector3{};
    const std::int32_t kind = order.valid != 0 ? order.kind : Defend;
    const bool defends = kind >= Defend && kind <= Hide;
    bool all = true;
    for (team* member = first_team; member != nullptr; member = member->next_in_group) {
        AIGroupOrder& own = member->orders.current_order;
        if (defends) {
            own.SetAroundTargetOrder(kind, order.issue_turn, order.facing, order.radius, order.arc);
        } else if (kind >= Assault && kind <= Caution) {
            own.SetPointOrder(kind, order.issue_turn, order.point);
        } else {
            all = false;
        }
    }
    // The offset counter counts every soldier of the chain, fit or not.
    std::size_t next = 0;
    for (soldier* member = first_soldier; member != nullptr; member = member->next_in_group) {
        const std::int32_t offset = kFacingOffsets[next];
        next = (next + 1) % kFacingOffsets.size();
        if (!IsActive(member->life_state)) {
            continue;
        }
        AIGroupOrder& own = member->orders.current_order;
        if (defends) {
            own.SetAroundTargetOrder(kind, order.issue_turn, order.facing + offset, order.radius, order.arc);
        } else if (kind >= Assault && kind <= Caution) {
            own.SetPointOrder(kind, order.issue_turn, snapped_to_grid(plus(member->position, displacement)));
        } else {
            all = false;
        }
    }
    if (defends) {
        const full_group* cause = orders.CauseGroup();
        if (cause == nullptr || (order.valid != 0 && (order.kind == Ambush || order.kind == Hide))) {
            const engine::Vector3 point = defended_point(centre, order.facing, order.radius);
            for (team* member = first_team; member != nullptr; member = member->next_in_group) {
                member->defend_at(point, order.radius);
            }
        } else {
            const std::int32_t reach = whole_distance_3d(cause->centre, centre);
            for (team* member = first_team; member != nullptr; member = member->next_in_group) {
                member->defend_at(cause->centre, reach);
            }
        }
    } else if (kind >= Assault && kind <= Caution) {
        engine::Vector3 headed{};
        if (march_teams_to(
                kind, snapped_to_grid(plus(centre, displacement)),
                [](soldier& member) { return &member.orders.current_order; }, headed)) {
            orders.current_order.point = headed;
        }
    } else {
        set_done(false);
        return false;
    }
    set_done(false);
    return all;
}

} // namespace battle
