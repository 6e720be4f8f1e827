/*
 * Makes the routine choices of a soldier between his larger decisions: lying down or crouching,
 * opening or closing a vehicle's hatch, and making room in a shared cell. One timer paces the
 * posture and hatch choices, and the soldier's kind picks between them. Both weigh how long his
 * group has been out of contact; posture adds weapon, cover and enemy distance, while the hatch
 * follows the group's current order. Stepping aside is a call of its own, outside the timer.
 */
#include "battle/SoldierActivity.h"
#include "battle/SoldierThinking.h"
#include "battle/WeaponGroups.h"
#include "battle/records/BattleSounds.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/ThinkClock.h"
#include "battle/records/UnitActions.h"
#include "battle/records/WeaponTable.h"
#include "shell/audio/SoundSystem.h"
#include "util/CheckedTruncation.h"

#include "combat/GridPoints.h"
#include "combat/GroupOrders.h"
#include "combat/SoldierMoves.h"
#include <algorithm>

namespace battle {
namespace {

constexpr std::uint32_t kPosturePeriod = 5000;
constexpr std::int32_t kProne = 0;
constexpr std::int32_t kCrouched = 1;
constexpr std::int32_t kUpright = 2;
constexpr std::int32_t kNoEnemyGroup = 99999;
constexpr std::int32_t kQuietContactMs = 30000;
constexpr std::int32_t kCoverWorthCrouching = 199;
constexpr std::int32_t kThreatWorthLyingDown = 500;
constexpr std::int32_t kEnemyNear = 50;
constexpr std::int32_t kOpenHatchReach = 100;
constexpr std::int32_t kOpenHatchFireReach = 200;

bool in_animation_that_holds_posture(const soldier& member) {
    const std::int32_t number = member.animation.animation_number;
    return number == 23 || number == 40 || number == 42;
}

// Contact at 100000 counts as recent until 129999 and as quiet from 130000. A missing group counts
// as quiet.
bool quiet_since_contact(const full_group* group) {
    return group == nullptr || game_clock_now() >= group->last_contact_time + kQuietContactMs;
}

bool has_hatches(std::int32_t groupClass) {
    return (groupClass >= 11 && groupClass <= 13) || groupClass == 19;
}

// How far the order reaches: the radius of a defence, the distance to a fire order's point or target group; -1 for
// anything else.
std::int32_t order_reach(const soldier& vehicle, const AIGroupOrder& order) {
    switch (order.kind) {
        case Defend:
        case Ambush:
        case Hide:
            return order.radius;
        case SmokeAtPoint:
        case FireAtPoint:
            return QN_Util::SaturatedTruncation(larger_axis_distance(vehicle.position, order.point));
        case FireAtGroup:
            // The target is looked up anew and must still be in action, since an order can outlast
            // the group it names.
            if (const full_group* target = group_at(order.target_group);
                target != nullptr && target->group_state == full_group::kInAction) {
                return QN_Util::SaturatedTruncation(larger_axis_distance(vehicle.position, target->centre));
            }
            return kNone;
        default:
            return kNone;
    }
}

// 1 open, 0 closed, -1 leave as it is.
std::int32_t wanted_hatch(const soldier& vehicle, const full_group& group, const AIGroupOrder& order) {
    // Recent contact and Caution come first and close the hatch whatever the order's reach.
    if (!quiet_since_contact(&group) || order.kind == Caution) {
        return 0;
    }
    const std::int32_t reach = order_reach(vehicle, order);
    // The range tests here rely on the order of the order kinds' values, so a kind moved or
    // inserted among them changes the outcome.
    const bool fireOrder = order.kind >= SmokeAtPoint && order.kind <= FireAtPoint;
    if (fireOrder && reach < kOpenHatchReach) {
        return 0;
    }
    // A fire order at 250 opens the hatch, one at 80 has already closed it, and one at 150 leaves
    // it alone, so small changes of distance do not make it swing to and fro. A defence with a
    // radius of 100 or less also leaves it alone.
    if (order.kind == Assault || (order.kind >= Defend && order.kind <= Hide && reach > kOpenHatchReach) ||
        (fireOrder && reach > kOpenHatchFireReach)) {
        return 1;
    }
    return kNone;
}

} // namespace

void periodic_checks(soldier& member) {
    if (!timer_due(member.posture_timer)) {
        return;
    }
    // Restarted before the choice, so a choice that returns early still waits a full period for
    // its next turn.
    restart_timer(member.posture_timer, kPosturePeriod);
    if (member.kind == 0 && member.riding == 0) {
        choose_posture(member);
    } else if (member.kind == 2 && member.riding == 0) {
        choose_hatch(member);
    }
}

std::int32_t nearest_enemy_group_distance(const soldier& member) {
    // A negative value marks that nothing was found yet, as a distance cannot be negative.
    // Distances run to the group's centre, not to its nearest soldier.
    float nearest = -1.0f;
    for (int index = 0; index < table_marks.groups; ++index) {
        const full_group* group = group_table[static_cast<std::size_t>(index)];
        if (group == nullptr || group->side == member.identity.side || group->group_state != full_group::kInAction) {
            continue;
        }
        const float d = larger_axis_distance(group->centre, member.position);
        if (nearest < 0.0f || d < nearest) {
            nearest = d;
        }
    }
    // With no enemy group in action the large value stands for far away, so callers can compare it
    // like any distance.
    return nearest < 0.0f ? kNoEnemyGroup : QN_Util::SaturatedTruncation(nearest);
}

void choose_posture(soldier& member) {
    // Posture is left alone while a move, a turn or another stance change is under way or queued,
    // so no second change is set against it.
    if (activity::MovingOrTurning(member.action) || activity::move_or_turn_pending(member) ||
        member.find_queued_animation(unit_action::kStanceChange) != kNone || in_animation_that_holds_posture(member)) {
        return;
    }
    const std::int32_t present = member.animation.posture;
    std::int32_t wanted = present;
    if (member.close_assault != 0 || member.action == activity::kCloseAssault ||
        member.find_queued_action(activity::kCloseAssault) != kNone) {
        // A close assault only gets a prone man up to a crouch; crouched or upright he stays as he
        // is.
        wanted = present == kProne ? kCrouched : present;
    } else {
        const std::int32_t row = weapon_of_slot(member, member.slot_in_use(1));
        // The row is tested before the weapon table is read. A posture imposed by the weapon
        // overrides the look at the surroundings.
        const std::int32_t imposed =
            valid_weapon_row(row) ? posture_for_weapon_group(weapon_group_of_id(weapon_value(row, weapon_column::kId)))
                                  : kNone;
        if (imposed != kNone) {
            wanted = imposed;
        } else {
            // All four must hold. A cell cost of 250, a threat of 300, the nearest enemy group at
            // 60 and 40 seconds without contact give a crouch; with that group at 49 he lies down.
            // The search through the groups runs only when the two cheaper tests have passed.
            const bool calm = member.cell_costs[0] > kCoverWorthCrouching &&
                              member.square_threat <= kThreatWorthLyingDown &&
                              nearest_enemy_group_distance(member) >= kEnemyNear &&
                              quiet_since_contact(group_at(member.identity.group_index));
            wanted = calm ? kCrouched : kProne;
        }
    }
    if (wanted != present) {
        combat::set_posture(member, wanted);
    }
}

void choose_hatch(soldier& member) {
    team* own = team_at(member.identity.team_index);
    team_record* record = own != nullptr ? own->vehicle_team_record : nullptr;
    full_group* group = group_at(member.identity.group_index);
    if (record == nullptr || record->hatch_type != 1 || group == nullptr || !has_hatches(group->group_class())) {
        return;
    }
    AIGroupOrder order;
    if (!combat::current_order(*group, order, false)) {
        return;
    }
    const std::int32_t wanted = wanted_hatch(member, *group, order);
    // The -1 must be caught before the cast below, which would turn it into 255. The second test
    // keeps the sound to real changes.
    if (wanted == kNone || record->hatch_open == wanted) {
        return;
    }
    record->hatch_open = static_cast<std::uint8_t>(wanted);
    // The hatch has already moved by now; without a sound system it does so silently.
    if (shell::SoundSystem* sounds = shell::TheSoundSystem.Get()) {
        sounds->PlaySoundAt(kHatchSound, member.position, false, false, 0);
    }
}

void step_aside(soldier& member) {
    // A queued turn does not hold him back, though a turn in progress does.
    if (!combat::cell_taken_by_other(member) || activity::MovingOrTurning(member.action) ||
        activity::Shooting(member.action) || activity::move_pending(member) || activity::shooting_pending(member)) {
        return;
    }
    member.stepping_aside = 1;
    const std::int32_t posture = member.animation.posture;
    // The move mode runs opposite to the posture: prone 0 gives 2, crouched 1 gives 1 and upright
    // 2 gives 0.
    const std::int32_t mode = posture == kProne ? 2 : posture == kUpright ? 0 : 1;
    combat::start_move(member, member.position, mode, 0, 0);
}

} // namespace battle
