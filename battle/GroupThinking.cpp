#include "battle/ThinkClock.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/WeaponInstance.h"
#include "util/VectorAngles.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace battle {
namespace {

constexpr std::int64_t kContactMemoryMs = 30000;
// Member events.
constexpr std::int32_t kStepDone = 0;
constexpr std::int32_t kUnderFireEvent = 1;
constexpr std::int32_t kWoundedEvent = 4;
constexpr std::int32_t kHitEvent = 6;
constexpr std::int32_t kFireTaskEnded = 9;
// What a member's report asks of him.
constexpr std::int32_t kCarryOn = 1;
constexpr std::int32_t kCarryOnInContact = 2;
constexpr std::int32_t kUnderFireAction = 12;
constexpr std::int32_t kHandOverReach = 10;
constexpr std::uint8_t kUnusableWeapon = weapon_instance::kNotResupplied | weapon_instance::kOutOfUse;

bool active(const soldier* member) {
    return member != nullptr && IsActive(member->life_state);
}

// The group of an enemy soldier, when it is still in action.
full_group* group_in_action_of(SoldierIndex index) {
    const soldier* enemy = soldier_at(index);
    full_group* group = enemy != nullptr ? group_at(enemy->identity.group_index) : nullptr;
    return group != nullptr && group->group_state == full_group::kInAction ? group : nullptr;
}

// The strongest enemy group in action that one of the members is fighting: the one that engaged him or the one he
// chose to fire at. The first seen wins a tie.
full_group* strongest_threat(const full_group& group) {
    full_group* strongest = nullptr;
    std::int32_t best = kNone;
    for (const soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (!active(member) || member->threat_source == kNone || member->chosen_target == kNone) {
            continue;
        }
        for (const SoldierIndex enemy : {member->threat_source, member->chosen_target}) {
            full_group* candidate = group_in_action_of(enemy);
            if (candidate != nullptr && candidate->strength_points > best) {
                strongest = candidate;
                best = candidate->strength_points;
            }
        }
    }
    return strongest;
}

template <class Test>
bool every_active(const full_group& group, Test test) {
    for (const soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (active(member) && !test(*member)) {
            return false;
        }
    }
    return true;
}

bool fire_at_live_group(const AIGroupOrder& order) {
    if (order.valid == 0 || order.kind != FireAtGroup) {
        return false;
    }
    const full_group* target = group_at(order.target_group);
    return target != nullptr && target->group_state == full_group::kInAction;
}

// The nearest active comrade with empty hands within reach, among the group's soldiers or only those of `onlyTeam`.
soldier* nearest_empty_handed(const full_group& group, const soldier& fallen, bool ownTeamOnly) {
    soldier* nearest = nullptr;
    std::int32_t best = std::numeric_limits<std::int32_t>::max();
    for (soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        if (member == &fallen || !active(member) || member->out_of_action != 0 || member->out_of_play != 0 ||
            member->weapons[0] >= 0 || (ownTeamOnly && member->identity.team_index != fallen.identity.team_index)) {
            continue;
        }
        const std::int32_t distance = chebyshev_distance(member->position, fallen.position);
        if (distance < best) {
            nearest = member;
            best = distance;
        }
    }
    return best <= kHandOverReach ? nearest : nullptr;
}

// The slot a man falls back on once his first weapon is gone.
std::int32_t fallback_slot(const soldier& member) {
    if (member.weapons[1] >= 0) {
        return 1;
    }
    return member.weapons[2] >= 0 ? 2 : kBareHandsSlot;
}

} // namespace

void full_group::think() {
    for (team* member = first_team; member != nullptr; member = member->next_in_group) {
        member->think();
    }
    compute_centre();
    if (static_cast<std::int64_t>(game_clock_now()) >=
        static_cast<std::int64_t>(last_contact_time) + kContactMemoryMs) {
        in_contact = 0;
    }
    threat_group = strongest_threat(*this);
    const engine::Vector3* point = threat_group != nullptr     ? &threat_group->centre
                                   : attacking_team != nullptr ? &attacking_team->position
                                                               : nullptr;
    if (point != nullptr) {
        threat_point = *point;
        threat_heading = QN_Util::VectorYaw({point->x - centre.x, point->y - centre.y, point->z - centre.z});
    }
    update_strength();
    if (timer_due(orders.morale.timer)) {
        judge_morale();
    }
    if (group_state == kInAction || group_state == kOutOfBattle) {
        order_step();
    }
}

std::int32_t full_group::on_member_event(team& /*memberTeam*/, soldier& member, std::int32_t eventKind) {
    const auto carry_on = [this] { return in_contact != 0 ? kCarryOnInContact : kCarryOn; };
    // Contact with the enemy that engaged him; `announce` posts the group's first contact.
    const auto come_under_fire = [this, &member](bool announce) {
        if (announce && in_contact == 0) {
            post_group_event(battle_message::kGroupUnderFire, group_index);
        }
        in_contact = 1;
        last_contact_time = game_clock_now();
        const soldier* enemy = soldier_at(member.threat_source);
        team* enemyTeam = active(enemy) ? team_at(enemy->identity.team_index) : nullptr;
        if (enemyTeam != nullptr) {
            attacking_team = enemyTeam;
        }
    };
    switch (eventKind) {
        case kStepDone: {
            const bool isDone = is_vehicle_group()
                                    ? member.is_vehicle()
                                    : every_active(*this, [](const soldier& m) { return m.orders.done; });
            if (isDone) {
                orders.done = 1;
                post_group_event(battle_message::kGroupAtObjective, group_index);
            }
            return carry_on();
        }
        case kUnderFireEvent: {
            come_under_fire(true);
            const std::int32_t kind = current_order_kind(true);
            if (kind >= March && kind <= Ambush) {
                stop_soldiers();
                return kUnderFireAction;
            }
            return kNone;
        }
        case kWoundedEvent:
            come_under_fire(true);
            return kNone;
        case kHitEvent: {
            if (is_fighting()) {
                if (in_contact == 0) {
                    post_group_event(battle_message::kGroupUnderFire, group_index);
                }
                post_group_event(battle_message::kGroupTakingLosses, group_index);
            } else {
                post_group_event(battle_message::kGroupDestroyed, group_index);
                const soldier* hitter = soldier_at(member.killer);
                if (hitter != nullptr) {
                    post_group_event(battle_message::kGroupDestroysTarget, hitter->identity.group_index);
                }
            }
            come_under_fire(false);
            if (!is_vehicle_group() && member.weapons[0] >= 0) {
                hand_over_weapon(member);
            }
            return kNone;
        }
        case kFireTaskEnded: {
            const bool allDone = every_active(*this, [](const soldier& m) { return m.is_vehicle() || m.orders.done; });
            if (allDone && !(orders.follow_list != 0 && fire_at_live_group(orders.GetListOrder()))) {
                orders.done = 1;
            }
            return carry_on();
        }
        default:
            return kNone;
    }
}

bool full_group::hand_over_weapon(soldier& fallen) {
    weapon_instance* weapon = weapon_instance_at(fallen.weapons[0]);
    if (weapon == nullptr || weapon->out_mark != 0 || (weapon->flags & kUnusableWeapon) != 0) {
        return false;
    }
    soldier* receiver = nearest_empty_handed(*this, fallen, true);
    if (receiver == nullptr) {
        receiver = nearest_empty_handed(*this, fallen, false);
    }
    if (receiver == nullptr) {
        return false;
    }
    receiver->weapons[0] = fallen.weapons[0];
    receiver->ammunition[0] = fallen.ammunition[0];
    receiver->preferred_slot = 0;
    fallen.weapons[0] = kNone;
    fallen.ammunition[0].fill(0);
    fallen.forced_slot = fallback_slot(fallen);
    fallen.preferred_slot = fallen.forced_slot;
    fallen.forced_kind = 0;
    weapon->owner_soldier = receiver->identity.soldier_index;
    weapon->owner_team = receiver->identity.team_index;
    return true;
}

std::int32_t team::report_to_group(soldier& member, std::int32_t eventKind) {
    full_group* own = group();
    return own != nullptr ? own->on_member_event(*this, member, eventKind) : kNone;
}

void queue_team_action(soldier& member, std::int32_t eventKind) {
    team* own = team_at(member.identity.team_index);
    const std::int32_t action = own != nullptr ? own->report_to_group(member, eventKind) : kNone;
    if (action >= 0) {
        member.queue_action(action, kNone, 0, 0);
    }
}

} // namespace battle
