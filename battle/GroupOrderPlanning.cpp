/*
 * Chooses an order for a group whose morale has taken over, and turns a group's current order into
 * orders for its teams and soldiers. plan_morale_order rewrites orders.current_order from the
 * morale state, the group that caused it and the map edge. hand_down_order then reads that same
 * record, so planning has to come first. Defence kinds are passed to a combat helper, while point
 * orders are spread here over both member lists.
 */
#include "battle/OtherSide.h"
#include "battle/records/BattleNeighbours.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupMorale.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/ThinkClock.h"
#include "combat/GridPoint.h"
#include "combat/GridPoints.h"
#include "combat/GroupOrders.h"
#include "util/VectorAngles.h"

#include <cmath>
#include <cstdint>

namespace battle {
namespace {

// How far a broken or routed group runs at a time.
constexpr float kFlightReach = 20.0f;

engine::Vector3 minus(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

engine::Vector3 plus(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// `reach` units from `from` along `direction` (unchanged for a direction of no length), on the ground.
engine::Vector3 ground_point_along(const engine::Vector3& from, engine::Vector3 direction, float reach) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // The length is divided out, so callers may pass a raw difference of two points: {3, 0, 4}
    // with a reach of 20 has length 5 and scale 4, an offset of {12, 0, 16} before the snap to the
    // ground.
    const float scale = length > 0.0f ? reach / length : 0.0f;
    return combat::snapped_to_ground(
        {from.x + direction.x * scale, from.y + direction.y * scale, from.z + direction.z * scale});
}

} // namespace

bool full_group::plan_morale_order() {
    const full_group* cause = orders.CauseGroup();
    const std::int32_t turn = present_issue_turn();
    // Emptied before the switch, because the surrendered and eliminated cases answer true without
    // writing an order of their own.
    orders.current_order.Reset();
    const std::int32_t state = orders.morale.state;
    const bool atMapEdge = combat::in_outer_square_ring(centre);
    switch (state) {
        case Broken:
        case Berserk:
            // The edge stops only a broken group here. A berserk one heads for the cause's centre
            // instead of running from it, so it skips this test.
            if (state == Broken && atMapEdge) {
                combat::plan_default_order(*this);
                return true;
            }
            if (cause == nullptr || cause->group_state != kInAction) {
                combat::plan_heading_defence(*this, turn);
                return true;
            }
            if (state == Berserk) {
                return orders.current_order.SetPointOrder(Assault, turn, cause->centre);
            }
            // Own centre minus the cause's centre points away from the cause: a group at x 100
            // with the cause at x 60 runs towards x 120.
            return orders.current_order.SetPointOrder(
                Assault, turn, ground_point_along(centre, minus(centre, cause->centre), kFlightReach));
        case Routed: {
            if (atMapEdge) {
                combat::plan_default_order(*this);
                return true;
            }
            // Unlike the broken case, a rout needs no cause in action: without one, the side
            // opposite the group's own selects the reference vector.
            const Side away = cause != nullptr ? cause->side : OtherSide(side);
            const engine::Vector3 direction = neighbours().side_reference_vector(away);
            return orders.current_order.SetPointOrder(Assault, turn,
                                                      ground_point_along(centre, direction, kFlightReach));
        }
        case Surrendered:
        case Eliminated:
            return true;
        default:
            combat::plan_default_order(*this);
            return true;
    }
}

bool full_group::hand_down_order() {
    const AIGroupOrder& order = orders.current_order;
    // An order that is not valid counts as Defend and leaves through the defence branch, so
    // everything below it works on a valid order.
    const std::int32_t kind = order.valid != 0 ? order.kind : Defend;
    if (kind >= Defend && kind <= Hide) {
        return combat::hand_down_defence(*this);
    }
    // Done before the range check, so a kind outside both ranges still stops the men even though
    // nothing is handed down.
    combat::stop_soldiers(*this);
    if (kind < Assault || kind > Caution) {
        combat::set_done(*this, false);
        return false;
    }
    // Added to each man's own position, this shift keeps the formation: a centre at x 100 ordered
    // to x 130 sends a man at x 104 to x 134 before the grid snap. An order that is no move has no
    // shift.
    const engine::Vector3 displacement = order.IsMove() ? minus(order.point, centre) : engine::Vector3{};
    for (team* member = first_team; member != nullptr; member = member->next_in_group) {
        member->orders.current_order.SetPointOrder(kind, order.issue_turn, order.point);
    }
    for (soldier* member = first_soldier; member != nullptr; member = member->next_in_group) {
        if (IsActive(member->life_state)) {
            member->orders.current_order.SetPointOrder(kind, order.issue_turn,
                                                       combat::snapped_to_grid(plus(member->position, displacement)));
        }
    }
    engine::Vector3 headed{};
    if (march_teams_to(
            kind, combat::snapped_to_grid(plus(centre, displacement)),
            [](soldier& member) { return &member.orders.current_order; }, headed)) {
        orders.current_order.point = headed;
    }
    combat::set_done(*this, false);
    return true;
}

} // namespace battle
