/*
 * Turns an event reported for one soldier into changes to his group, posted messages and, for some
 * events, an action for him. queue_team_action finds the group through the soldier's team, asks
 * answer_member_event and queues the answer unless it is negative. Under fire, wounded and out of
 * action all mark the group as in contact; that mark decides whether first contact is announced
 * and which carry-on action comes back. The under-fire answer may make the group plan a default
 * order, and a man out of action may pass his weapon on.
 */
#include "combat/GroupReactions.h"

#include "battle/records/BattleMessages.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/MemberEvents.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/ThinkClock.h"
#include "battle/records/WeaponInstance.h"
#include "combat/GroupOrders.h"

#include <cstdint>
#include <limits>

namespace combat {
namespace {

using battle::full_group;
using battle::kNone;
using battle::soldier;

// What a member's report asks of him.
constexpr std::int32_t kCarryOn = 1;
constexpr std::int32_t kCarryOnInContact = 2;
constexpr std::int32_t kUnderFireAction = 12;
constexpr std::int32_t kHandOverReach = 10;
// Either flag alone keeps a weapon from being handed over.
constexpr std::uint8_t kUnusableWeapon = battle::weapon_instance::kNotResupplied | battle::weapon_instance::kOutOfUse;

bool active(const soldier* member) {
    return member != nullptr && battle::IsActive(member->life_state);
}

// Inactive men are passed over, so a group without active soldiers passes every test.
template <class Test>
bool every_active(const full_group& group, Test test) {
    for (const soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (active(member) && !test(*member)) {
            return false;
        }
    }
    return true;
}

bool fire_at_live_group(const battle::AIGroupOrder& order) {
    if (order.valid == 0 || order.kind != battle::FireAtGroup) {
        return false;
    }
    // The target may no longer exist or may be out of action; either way the order has nothing
    // left to fire at.
    const full_group* target = battle::group_at(order.target_group);
    return target != nullptr && target->group_state == full_group::kInAction;
}

// The nearest active comrade with empty hands within reach, among the group's soldiers or only those of `onlyTeam`.
soldier* nearest_empty_handed(const full_group& group, const soldier& fallen, bool ownTeamOnly) {
    soldier* nearest = nullptr;
    // Starting from the largest value makes the reach test at the end fail when no comrade was
    // found.
    std::int32_t best = std::numeric_limits<std::int32_t>::max();
    for (soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (member == &fallen || !active(member) || member->out_of_action != 0 || member->out_of_play != 0 ||
            member->weapons[0] >= 0 || (ownTeamOnly && member->identity.team_index != fallen.identity.team_index)) {
            continue;
        }
        const std::int32_t distance = battle::chebyshev_distance(member->position, fallen.position);
        // A strict comparison leaves a tie with the man who comes first in the chain.
        if (distance < best) {
            nearest = member;
            best = distance;
        }
    }
    // The limit is inclusive: a comrade at 10 receives the weapon, one at 11 does not.
    return best <= kHandOverReach ? nearest : nullptr;
}

// The slot a man falls back on once his first weapon is gone.
std::int32_t fallback_slot(const soldier& member) {
    // A negative entry is an empty slot. With slots 1 and 2 both filled, slot 1 wins.
    if (member.weapons[1] >= 0) {
        return 1;
    }
    return member.weapons[2] >= 0 ? 2 : battle::kBareHandsSlot;
}

} // namespace

void queue_team_action(soldier& member, std::int32_t event, bool wasFighting) {
    const battle::team* own = battle::team_at(member.identity.team_index);
    // A soldier without a team, or a team without a group, ends up with kNone and nothing is
    // queued.
    full_group* group = own != nullptr ? own->group() : nullptr;
    const std::int32_t action = group != nullptr ? answer_member_event(*group, member, event, wasFighting) : kNone;
    if (action >= 0) {
        member.queue_action(action, kNone, 0, 0);
    }
}

std::int32_t answer_member_event(full_group& group, soldier& member, std::int32_t event, bool wasFighting) {
    namespace message = battle::battle_message;
    const auto carry_on = [&group] { return group.in_contact != 0 ? kCarryOnInContact : kCarryOn; };
    // Contact with the enemy that engaged him; `announce` posts the group's first contact.
    const auto come_under_fire = [&group, &member](bool announce) {
        // The test has to come before the mark is set below, or first contact would never be
        // announced.
        if (announce && group.in_contact == 0) {
            battle::post_group_event(message::kGroupUnderFire, group.group_index);
        }
        group.in_contact = 1;
        group.last_contact_time = battle::game_clock_now();
        const soldier* enemy = battle::soldier_at(member.threat_source);
        battle::team* enemyTeam = active(enemy) ? battle::team_at(enemy->identity.team_index) : nullptr;
        // When the enemy is unknown or no longer active, the attacker noted earlier stays in
        // place.
        if (enemyTeam != nullptr) {
            group.attacking_team = enemyTeam;
        }
    };
    switch (event) {
        case battle::member_event::kStepDone: {
            // In a vehicle group the vehicle's own report settles the matter, and reports from its
            // other members do not. Elsewhere each active soldier must be done.
            const bool isDone = group.is_vehicle_group()
                                    ? member.is_vehicle()
                                    : every_active(group, [](const soldier& m) { return m.orders.done; });
            // A stopped man whose order is still a move reports every step: the group says it arrived once.
            if (isDone && group.orders.done == 0) {
                group.orders.done = 1;
                battle::post_group_event(message::kGroupAtObjective, group.group_index);
            }
            return carry_on();
        }
        case battle::member_event::kUnderFire: {
            come_under_fire(true);
            // Asking with planning on means a group without an order receives its default defence
            // here, before its kind is tested.
            const std::int32_t kind = current_order_kind(group, true);
            // This relies on the numeric order of the kinds: those from March up to Ambush stop
            // the men and return an action.
            if (kind >= battle::March && kind <= battle::Ambush) {
                stop_soldiers(group);
                return kUnderFireAction;
            }
            return kNone;
        }
        case battle::member_event::kWounded:
            come_under_fire(true);
            return kNone;
        case battle::member_event::kOutOfAction: {
            // A group still fighting reports losses, preceded by the under-fire message if this is
            // its first contact. Otherwise it is reported destroyed, but only when this man was
            // still fighting, and the hitter's group gets its own message.
            if (group.is_fighting()) {
                if (group.in_contact == 0) {
                    battle::post_group_event(message::kGroupUnderFire, group.group_index);
                }
                battle::post_group_event(message::kGroupTakingLosses, group.group_index);
            } else if (wasFighting) {
                battle::post_group_event(message::kGroupDestroyed, group.group_index);
                const soldier* hitter = battle::soldier_at(member.killer);
                if (hitter != nullptr) {
                    battle::post_group_event(message::kGroupDestroysTarget, hitter->identity.group_index);
                }
            }
            // No announcement here: the branch above has already posted first contact where it was
            // due, and a destroyed group should not report coming under fire.
            come_under_fire(false);
            if (!group.is_vehicle_group() && member.weapons[0] >= 0) {
                hand_over_weapon(group, member);
            }
            return kNone;
        }
        case battle::member_event::kFireTaskEnded: {
            // Vehicles count as done here, so only the other active members can hold the group
            // back.
            const bool allDone = every_active(group, [](const soldier& m) { return m.is_vehicle() || m.orders.done; });
            // While the followed list's order still fires at a group in action, the group is not
            // marked done, even if its men are.
            if (allDone && !(group.orders.follow_list != 0 && fire_at_live_group(group.orders.GetListOrder()))) {
                group.orders.done = 1;
            }
            return carry_on();
        }
        default:
            return kNone;
    }
}

bool hand_over_weapon(full_group& group, soldier& fallen) {
    battle::weapon_instance* weapon = battle::weapon_instance_at(fallen.weapons[0]);
    if (weapon == nullptr || weapon->out_mark != 0 || (weapon->flags & kUnusableWeapon) != 0) {
        return false;
    }
    // The fallen man's own team has first claim: a teammate at distance 9 is chosen over a man of
    // another team at distance 2.
    soldier* receiver = nearest_empty_handed(group, fallen, true);
    if (receiver == nullptr) {
        receiver = nearest_empty_handed(group, fallen, false);
    }
    if (receiver == nullptr) {
        return false;
    }
    // Weapon and ammunition are copied before the fallen man's slot is cleared, since both are
    // read from him.
    receiver->weapons[0] = fallen.weapons[0];
    receiver->ammunition[0] = fallen.ammunition[0];
    receiver->preferred_slot = 0;
    fallen.weapons[0] = kNone;
    fallen.ammunition[0].fill(0);
    fallen.forced_slot = fallback_slot(fallen);
    fallen.preferred_slot = fallen.forced_slot;
    fallen.forced_kind = 0;
    // The weapon's own record has to name the new holder as well, or it would still point to the
    // fallen man.
    weapon->owner_soldier = receiver->identity.soldier_index;
    weapon->owner_team = receiver->identity.team_index;
    return true;
}

} // namespace combat
