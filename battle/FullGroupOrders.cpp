/*
 * Passes a group's orders down to its teams and active soldiers, and turns the current entry of
 * the group's own order list into action. The propagate functions share give_members, which visits
 * the teams first and the soldiers after them. start_list_order halts the soldiers, then defends,
 * engages or marches team by team. Marches go through march_teams_to, which sets the teams moving
 * and then reads back where the soldiers head, so that the stored orders match.
 */
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "combat/GridPoint.h"
#include "combat/GroupOrders.h"
#include "combat/TeamEngagement.h"

#include <cstddef>

namespace battle {
namespace {

// The link to the next team is read after the visit, so a visitor must not unlink the team it is
// given.
template <class Visit>
void each_team(team* first, Visit visit) {
    for (team* member = first; member != nullptr; member = member->next_in_group) {
        visit(*member);
    }
}

// Soldiers who are not active are passed over, so they keep whatever orders and flags they had
// before.
template <class Visit>
void each_active_soldier(soldier* first, Visit visit) {
    for (soldier* member = first; member != nullptr; member = member->next_in_group) {
        if (IsActive(member->life_state)) {
            visit(*member);
        }
    }
}

// Gives every team, then every active soldier, the order; true when each took it.
template <class GiveTeam, class GiveSoldier>
bool give_members(full_group& group, GiveTeam giveTeam, GiveSoldier giveSoldier) {
    bool all = true;
    // The call stands left of the && so that one refusal does not stop the rest: if the first team
    // refuses, the second is still given the order and the result stays false.
    each_team(group.first_team, [&](team& member) { all = giveTeam(member) && all; });
    each_active_soldier(group.first_soldier, [&](soldier& member) { all = giveSoldier(member) && all; });
    // A group without teams or active soldiers gives true, since nobody refused.
    return all;
}

} // namespace

// Members receive the displacement alone; the target point goes no further than this call.
bool full_group::propagate_point_order(bool chain, std::int32_t kind, std::int32_t issueTurn,
                                       const engine::Vector3& /*target*/, const engine::Vector3& displacement) {
    return give_members(
        *this, [&](team& member) { return member.add_point_order(chain, kind, issueTurn, displacement); },
        [&](soldier& member) { return member.add_point_order(chain, kind, issueTurn, displacement); });
}

bool full_group::propagate_around_target_order(bool chain, std::int32_t kind, std::int32_t issueTurn,
                                               std::int32_t facing, std::int32_t radius, std::int32_t arc) {
    std::size_t next = 0;
    return give_members(
        *this,
        [&](team& member) { return member.add_around_target_order(chain, kind, issueTurn, facing, radius, arc); },
        [&](soldier& member) {
            // Teams take the facing as given, while soldiers fan out through the offset table. The
            // index moves on per active soldier and wraps at the table's end, so casualties leave
            // no gap in the pattern.
            const std::int32_t turned = facing + kFacingOffsets[next];
            next = (next + 1) % kFacingOffsets.size();
            return member.add_around_target_order(chain, kind, issueTurn, turned, radius, arc);
        });
}

bool full_group::propagate_fire_at_point_order(bool chain, std::int32_t kind, std::int32_t issueTurn,
                                               const engine::Vector3& point) {
    return give_members(
        *this, [&](team& member) { return member.add_fire_at_point_order(chain, kind, issueTurn, point); },
        [&](soldier& member) { return member.add_fire_at_point_order(chain, kind, issueTurn, point); });
}

// The target travels as an index, and start_list_order looks it up again when the order starts, so
// a target lost in between is noticed there.
bool full_group::propagate_fire_at_group_order(bool chain, std::int32_t kind, std::int32_t issueTurn,
                                               GroupIndex target) {
    return give_members(
        *this, [&](team& member) { return member.add_fire_at_group_order(chain, kind, issueTurn, target); },
        [&](soldier& member) { return member.add_fire_at_group_order(chain, kind, issueTurn, target); });
}

void full_group::set_follow_list(bool follow) {
    const auto value = static_cast<std::uint8_t>(follow ? 1 : 0);
    orders.follow_list = value;
    each_team(first_team, [&](team& member) { member.orders.follow_list = value; });
    each_active_soldier(first_soldier, [&](soldier& member) { member.orders.follow_list = value; });
}

// False means that the list had no valid order or that the group to fire at could not be engaged;
// the soldiers have been stopped in both cases.
bool full_group::start_list_order(bool keepPoint) {
    // A copy, so the switch below works with the order as it stood before the soldiers were
    // stopped.
    const AIGroupOrder order = orders.GetListOrder();
    combat::stop_soldiers(*this);
    if (order.valid == 0) {
        return false;
    }
    bool started = true;
    switch (order.kind) {
        case Defend:
        case Ambush:
        case Hide: {
            // Worked out once from the group's centre, so the teams share one point instead of
            // each defending its own.
            const engine::Vector3 point = combat::defended_point(centre, order.facing, order.radius);
            each_team(first_team, [&](team& member) { combat::defend_at(member, point, order.radius); });
            break;
        }
        case SmokeAtPoint:
            each_team(first_team, [&](team& member) { combat::can_engage_point(member, order.point); });
            break;
        case FireAtGroup: {
            full_group* target = group_at(order.target_group);
            // The teams aim at the target group's first soldier, so a group that has none cannot
            // be engaged even while it is in action.
            started = target != nullptr && target->group_state == kInAction && target->first_soldier != nullptr;
            if (started) {
                each_team(first_team, [&](team& member) { combat::engage_target(member, *target->first_soldier); });
            }
            break;
        }
        case FireAtPoint:
            each_team(first_team, [&](team& member) { combat::engage_target(member, order.point); });
            break;
        case Assault:
        case March:
        case Caution: {
            engine::Vector3 headed{};
            const bool anyHeading = march_teams_to(
                order.kind, order.goal_point,
                [](soldier& member) {
                    // A soldier without a valid current order yields null, and march_teams_to then
                    // leaves him out of both the stored points and the average.
                    return member.orders.IsValidOrder(member.orders.current)
                               ? &member.orders.orders[static_cast<std::size_t>(member.orders.current)]
                               : nullptr;
                },
                headed);
            // headed is filled only when somebody is heading somewhere; without that test the list
            // order's point would be overwritten with the zero vector. keepPoint leaves the point
            // as it was ordered.
            if (!keepPoint && anyHeading && orders.IsValidOrder(orders.current)) {
                orders.orders[static_cast<std::size_t>(orders.current)].point = headed;
            }
            break;
        }
        default:
            break;
    }
    combat::set_done(*this, false);
    return started;
}

bool full_group::march_teams_to(std::int32_t mode, const engine::Vector3& point,
                                const std::function<AIGroupOrder*(soldier&)>& orderOf, engine::Vector3& headed) {
    // The march replaces the route with a single waypoint. Entries after the first keep their old
    // contents, and the count of 1 is what rules them out.
    waypoints[0] = Waypoint{};
    waypoints[0].point = point;
    waypoints[0].mode = mode;
    waypoint_count = 1;
    destination = point;
    std::uint32_t delay = 0;
    each_team(first_team, [&](team& member) {
        member.waypoints = waypoints;
        member.waypoint_count = waypoint_count;
        member.take_waypoints();
        // Set after take_waypoints and before the move, so the team sets off for the group's
        // destination whatever that call left here.
        member.destination = destination;
        member.move_to_destination(mode, static_cast<std::int32_t>(delay));
        // Teams start one after another: the first at 0, the second after one kTeamStartDelayMs,
        // the third after two.
        delay += kTeamStartDelayMs;
    });
    // Where the members really head is what their orders remember.
    float x = 0.0f;
    float z = 0.0f;
    int heading = 0;
    for (soldier* member = first_soldier; member != nullptr; member = member->next_in_group) {
        // Riders are left out along with inactive soldiers, so neither affects the average.
        AIGroupOrder* order = IsActive(member->life_state) && member->riding == 0 ? orderOf(*member) : nullptr;
        if (order == nullptr) {
            continue;
        }
        order->point = member->move_target;
        x += member->move_target.x;
        z += member->move_target.z;
        ++heading;
    }
    if (heading > 0) {
        const float n = static_cast<float>(heading);
        // Move targets of (100, 200) and (110, 220) in x and z average to (105, 210); y is passed
        // as 0. With nobody heading anywhere, headed stays untouched and the result is false.
        headed = combat::snapped_to_ground({x / n, 0.0f, z / n});
    }
    return heading > 0;
}

void full_group::deploy_to_destination() {
    each_team(first_team, [&](team& member) {
        member.destination = destination;
        member.lay_out_at_destination();
        member.update_position();
    });
    // Follows the layout of the last team, so the default order is planned and handed down with
    // the group already in its new place.
    compute_centre();
    combat::plan_default_order(*this);
    hand_down_order();
}

} // namespace battle
