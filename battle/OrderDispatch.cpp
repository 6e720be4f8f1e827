/*
 * Applies a player's order event to the battle. apply_order_event checks the event, sends support
 * calls to the scenario and passes the other classes to their handlers. A handler works out
 * chaining and the shared target once from the primary group, then each_selected_group offers the
 * order to every eligible group. A group that takes it stores it in its own list, propagates it,
 * and may start it through follow_and_start. Deployment before the battle bypasses the lists.
 */
#include "battle/OrderDispatch.h"

#include "battle/records/BattleMessages.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "combat/GridPoint.h"
#include "engine/core/math/Angles.h"
#include "util/CheckedTruncation.h"
#include "util/VectorAngles.h"

#include <cmath>

namespace battle {
namespace {

// Passed with all three kinds of defence, not with Defend alone.
constexpr std::int32_t kDefendArc = 90;
// Ambush and hide use these fixed radii, whatever distance the player's point lies at; only Defend
// derives its radius from that distance.
constexpr std::int32_t kAmbushRadius = 50;
constexpr std::int32_t kHideRadius = 25;
// The group events that tell the player which defence a group took up.
constexpr std::int32_t kDefendingMessage = 23;
constexpr std::int32_t kAmbushingMessage = 24;
constexpr std::int32_t kHidingMessage = 25;

// Failed makes the event's answer false but lets the remaining groups have their turn; FailEvent
// stops the loop at once.
enum class Outcome { Took, Failed, FailEvent };

// True when the battle took the mission of the call's kind.
bool call_support(scenario& battle, const OrderEvent& event) {
    // This range check is what lets the default case below stand for the smoke mission alone.
    if (event.kind < OrderEvent::kBarrage || event.kind > OrderEvent::kSmokeMission) {
        return false;
    }
    const engine::Vector3 point = combat::kept_on_grid(event.position);
    switch (event.kind) {
        case OrderEvent::kBarrage:
            return battle.order_barrage(event.player, point);
        case OrderEvent::kLineStrike:
            return battle.order_line_strike(event.player, point);
        default:
            return battle.order_smoke(event.player, point);
    }
}

bool is_finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

engine::Vector3 plus(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

engine::Vector3 minus(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

std::int32_t issue_turn(const OrderEvent& event) {
    // Keeps the low 32 bits of the turn, so a value past the 32-bit range wraps instead of
    // saturating: 4294967297 becomes 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(event.turn)));
}

bool battle_started() {
    return scenario_instance->started != 0;
}

full_group* primary_group(const OrderEvent& event) {
    return event.selection.IsEmpty() ? nullptr : group_at(event.selection.GetPrimaryGroup());
}

// Every list appends only behind a move of the primary group; any other append replaces the lists.
bool chain_flag(const OrderEvent& event, const full_group& primary, bool deploy) {
    return event.append != 0 && !deploy && primary.orders.LastMove() != nullptr;
}

// How far the order's point lies from the primary group's last leg (chaining) or from its centre.
engine::Vector3 displacement(const engine::Vector3& point, const full_group& primary, bool chain) {
    // LastMove is dereferenced without a test, so chain must come from chain_flag for this same
    // group, with no change to its list in between.
    return minus(point, chain ? primary.orders.LastMove()->point : primary.centre);
}

bool commands(const OrderEvent& event, const full_group& group) {
    // A group of side kNone is turned away first, because an unused entry of commanded_sides also
    // holds kNone and would match it.
    return group.side != kNone && (group.side == event.commanded_sides[0] || group.side == event.commanded_sides[1]);
}

// The selected groups in ascending order; one out of action or of a side the order does not command is passed
// over. False when any group failed; a group that fails the whole event ends it there.
template <class Take>
bool each_selected_group(const OrderEvent& event, Take take) {
    bool all = true;
    for (const GroupIndex index : event.selection.GetGroups()) {
        full_group* group = group_at(index);
        if (group == nullptr || group->group_state != full_group::kInAction || !commands(event, *group)) {
            // Skipping leaves the answer untouched, so a selection made up only of such groups
            // still yields true.
            continue;
        }
        const Outcome outcome = take(*group);
        if (outcome == Outcome::FailEvent) {
            return false;
        }
        // The group has already been offered the order by now, so an earlier failure never keeps
        // later groups from theirs.
        all = outcome == Outcome::Took && all;
    }
    return all;
}

// A group whose morale is not normal keeps the order but acts on its own. An order the group took starts at
// once when that is due and it is not chained behind the present leg.
Outcome follow_and_start(full_group& group, bool took, bool chain, bool mayStart) {
    // Reached on failure too, where it switches list following off.
    group.set_follow_list(took && group.orders.morale.state == 0);
    if (!took) {
        return Outcome::Failed;
    }
    // A chained order is not started here; finish_list gets to it through advance_list once the
    // leg before it is done.
    if (mayStart && !chain && group.orders.follow_list != 0 && !group.start_list_order(true)) {
        return Outcome::Failed;
    }
    return Outcome::Took;
}

// All groups share the displacement d, which keeps their places relative to each other: if the
// primary at x 100 is sent to x 130, a group at x 80 goes to x 110 before snapping. When chaining,
// each group measures from the end of its own last leg.
Outcome move_group(const OrderEvent& event, full_group& group, bool chain, const engine::Vector3& d) {
    const std::int32_t turn = issue_turn(event);
    if (event.kind == OrderEvent::kDeploy) {
        // Deployment is refused once the battle runs. Before that it acts on the group directly
        // and adds no list order.
        if (battle_started()) {
            return Outcome::Failed;
        }
        group.destination = combat::snapped_to_ground(plus(group.centre, d));
        group.deploy_to_destination();
        return Outcome::Took;
    }
    if (group.can_move == 0) {
        return Outcome::Failed;
    }
    if (event.kind < Assault || event.kind > Caution) {
        return Outcome::FailEvent;
    }
    group.compute_centre();
    // The primary having a move to chain behind does not mean this group has one; without it the
    // group measures from its own centre.
    const AIGroupOrder* last = chain ? group.orders.LastMove() : nullptr;
    const engine::Vector3 reference = last != nullptr ? last->point : group.centre;
    const engine::Vector3 target = combat::snapped_to_ground(plus(reference, d));
    // The order is propagated only if the group's own list took it. The displacement is taken anew
    // from the snapped target, so it matches the point stored and may differ slightly from d.
    const bool took = group.orders.AddPointOrder(chain, event.kind, turn, target) &&
                      group.propagate_point_order(chain, event.kind, turn, target, minus(target, reference));
    return follow_and_start(group, took, chain, battle_started());
}

bool takes_fire_order(const full_group& group, std::int32_t orderKind) {
    // Smoke is an ability of its own: a group with can_fire but not can_fire_smoke takes fire
    // orders and fails smoke ones.
    return orderKind == SmokeAtPoint ? group.can_fire_smoke != 0 : group.can_fire != 0;
}

Outcome fire_at_point(const OrderEvent& event, full_group& group, bool chain, std::int32_t orderKind,
                      const engine::Vector3& point) {
    if (!takes_fire_order(group, orderKind)) {
        return Outcome::Failed;
    }
    group.compute_centre();
    const std::int32_t turn = issue_turn(event);
    const bool took = group.orders.AddFireAtPointOrder(chain, orderKind, turn, point) &&
                      group.propagate_fire_at_point_order(chain, orderKind, turn, point);
    return follow_and_start(group, took, chain, battle_started());
}

} // namespace

bool apply_order_event(const OrderEvent& event) {
    scenario* battle = scenario_instance;
    if (battle == nullptr || battle->finished != 0) {
        return false;
    }
    // A point that is no number would survive the clamp into the grid and become a garbage cell.
    if (!is_finite(event.position)) {
        return false;
    }
    // Support calls branch off before the primary group is looked up, so they need no selection.
    if (event.order_class == OrderClass::Support) {
        if (battle->started == 0) {
            return true;
        }
        return call_support(*battle, event);
    }
    if (group_at(event.selection.GetPrimaryGroup()) == nullptr) {
        return false;
    }
    switch (event.order_class) {
        case OrderClass::Move:
            return apply_move_order(event);
        case OrderClass::Defend:
            return apply_defend_order(event);
        case OrderClass::AttackGroup:
            return apply_attack_group_order(event);
        case OrderClass::AttackLocation:
            return apply_attack_location_order(event);
        default:
            return false;
    }
}

bool apply_move_order(const OrderEvent& event) {
    full_group* primary = primary_group(event);
    if (primary == nullptr) {
        return false;
    }
    const bool chain = chain_flag(event, *primary, event.kind == OrderEvent::kDeploy);
    // Fixed before the loop, since move_group recomputes centres and adds legs, the primary's
    // included; measuring inside it would give later groups a different shift.
    const engine::Vector3 d = displacement(event.position, *primary, chain);
    return each_selected_group(event, [&](full_group& group) { return move_group(event, group, chain, d); });
}

bool apply_defend_order(const OrderEvent& event) {
    full_group* primary = primary_group(event);
    if (primary == nullptr) {
        return false;
    }
    const bool chain = chain_flag(event, *primary, false);
    const engine::Vector3 d = displacement(combat::kept_on_grid(event.position), *primary, chain);
    const std::int32_t facing = QN_Util::SaturatedTruncation(QN_Util::VectorYaw(d) * engine::kDegreesPerRadian);
    std::int32_t orderKind = Defend;
    // Facing and radius come from the same vector between the reference and the point: 30 along x
    // and 40 along z with no height difference make a radius of 50. The other two kinds keep the
    // facing and replace the radius.
    std::int32_t radius = QN_Util::SaturatedTruncation(engine::Vector3Length(d));
    std::int32_t message = kDefendingMessage;
    if (event.kind == 1) {
        orderKind = Ambush;
        radius = kAmbushRadius;
        message = kAmbushingMessage;
    } else if (event.kind == 2) {
        orderKind = Hide;
        radius = kHideRadius;
        message = kHidingMessage;
    }
    const std::int32_t turn = issue_turn(event);
    return each_selected_group(event, [&](full_group& group) {
        group.compute_centre();
        const bool took = group.orders.AddAroundTargetOrder(chain, orderKind, turn, facing, radius, kDefendArc) &&
                          group.propagate_around_target_order(chain, orderKind, turn, facing, radius, kDefendArc);
        // The last argument is true here, where move and fire orders pass battle_started(), so a
        // defence can start before the battle does.
        const Outcome outcome = follow_and_start(group, took, chain, true);
        if (outcome == Outcome::Took) {
            post_group_event(message, group.group_index);
        }
        return outcome;
    });
}

bool apply_attack_location_order(const OrderEvent& event) {
    full_group* primary = primary_group(event);
    if (primary == nullptr || (event.kind != 0 && event.kind != 1)) {
        return false;
    }
    const std::int32_t orderKind = event.kind == 0 ? FireAtPoint : SmokeAtPoint;
    const bool chain = chain_flag(event, *primary, false);
    // One point serves the whole selection: fire is not shifted by each group's position as a move
    // is, so all groups aim at the same spot.
    const engine::Vector3 point = combat::snapped_to_grid(event.position);
    return each_selected_group(event,
                               [&](full_group& group) { return fire_at_point(event, group, chain, orderKind, point); });
}

bool apply_attack_group_order(const OrderEvent& event) {
    full_group* primary = primary_group(event);
    if (primary == nullptr || (event.kind != 0 && event.kind != 1)) {
        return false;
    }
    const full_group* target = group_at(event.target_group);
    // A missing target, or one on the primary group's own side, ends the event before any group's
    // list is touched.
    if (target == nullptr || target->side == primary->side) {
        return false;
    }
    const bool chain = chain_flag(event, *primary, false);
    if (event.kind == 1) {
        // Smoke is tied to where the target's centre is now and does not follow it. The fire order
        // further down stores the target group's index instead of a point.
        const engine::Vector3 point = combat::snapped_to_grid(target->centre);
        return each_selected_group(
            event, [&](full_group& group) { return fire_at_point(event, group, chain, SmokeAtPoint, point); });
    }
    const std::int32_t turn = issue_turn(event);
    return each_selected_group(event, [&](full_group& group) {
        if (!takes_fire_order(group, FireAtGroup)) {
            return Outcome::Failed;
        }
        group.compute_centre();
        const bool took = group.orders.AddFireAtGroupOrder(chain, FireAtGroup, turn, event.target_group) &&
                          group.propagate_fire_at_group_order(chain, FireAtGroup, turn, event.target_group);
        return follow_and_start(group, took, chain, battle_started());
    });
}

} // namespace battle
