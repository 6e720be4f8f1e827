/*
 * Turns a team's order into fire and facing by walking its chain of soldiers. The two
 * engage_target forms let active members fire, turn those on foot who cannot, and then record the
 * engagement as the team's current task. in_weapon_range and can_engage_point deal with smoke: the
 * first measures whether it can reach a point and changes nothing, the second fires it. A team
 * with a vehicle record is handled through its mounts there, and does nothing once that vehicle is
 * out of the fight.
 */
#include "combat/TeamEngagement.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponTable.h"
#include "combat/Engagement.h"
#include "combat/UnitTurning.h"
#include "combat/WeaponChoice.h"

#include <algorithm>

namespace combat {

using battle::full_group;
using battle::group_at;
using battle::IsActive;
using battle::kNone;
using battle::kSmokeKind;
using battle::kThrownSlot;
using battle::soldier;
using battle::soldier_at;
using battle::team;
using battle::team_at;
using battle::team_record;
using battle::TeamTask;
using battle::weapon_of_slot;
using battle::weapon_smoke_range;
using battle::weapon_value;
using battle::whole_distance_3d;
namespace weapon_column = battle::weapon_column;

namespace {

// Starting value for the smallest shortfall, which also remains when nothing could be measured.
constexpr std::int32_t kNoShortfall = 10000;
constexpr std::int32_t kTurnAtTarget = 101;
constexpr int kSmokeShootersPerMember = 4;

// Both ends count as in range: with a minimum of 20 and a smoke range of 90, distances 20 and 90
// both pass.
bool reaches(std::int32_t row, std::int32_t d) {
    return weapon_value(row, weapon_column::kMinimumRange) <= d && d <= weapon_smoke_range(row);
}

// The next soldier of a team's chain after `last`, from the first again after the end.
soldier* next_in_cycle(const team& target, soldier* last) {
    soldier* next = last != nullptr ? last->next_in_team : nullptr;
    return next != nullptr ? next : target.first_soldier;
}

// A vehicle's weapon position that can fire smoke: it holds a weapon with smoke stock and has a crew member.
struct SmokeMount {
    soldier* crew;
    std::int32_t row;
};

// Slot list 1 before 0, and within a list from the fourth mount down.
template <class Visit>
bool search_smoke_mounts(const team_record& record, Visit visit) {
    for (int list = team_record::kSlotLists - 1; list >= 0; --list) {
        for (int mount = team_record::kMounts - 1; mount >= 0; --mount) {
            if (!record.slot_in_use(list, mount) || !record.slot_has_ammunition(list, mount, kSmokeKind)) {
                continue;
            }
            // Positions are numbered through both lists, with list 1 following the mounts of list
            // 0.
            soldier* crew =
                soldier_at(record.crew_positions[static_cast<std::size_t>(mount + team_record::kMounts * list)]);
            // The visitor acts as a filter: returning true ends the search, so the first mount it
            // accepts in this order wins. Mounts without a crew member are passed over before it
            // is asked.
            if (crew != nullptr && visit(SmokeMount{crew, weapon_of_slot(*crew, 0)})) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

void defend_at(team& own, const engine::Vector3& point, std::int32_t radius) {
    const bool vehicleOut = own.vehicle_team_record != nullptr && own.vehicle_team_record->out_of_the_fight();
    for (soldier* member = own.first_soldier; member != nullptr; member = member->next_in_team) {
        if (!IsActive(member->life_state)) {
            continue;
        }
        // In a vehicle team the vehicle turns for its crew.
        if (own.is_vehicle_team() && (!member->is_vehicle() || vehicleOut)) {
            continue;
        }
        turn_towards(*member, point, 0);
        // Without a radius each member keeps the defence range he already had.
        if (radius != kNone) {
            member->defend_range = radius;
        }
    }
}

void engage_target(team& own, const engine::Vector3& point) {
    if (own.vehicle_team_record != nullptr && own.vehicle_team_record->out_of_the_fight()) {
        return;
    }
    for (soldier* member = own.first_soldier; member != nullptr; member = member->next_in_team) {
        if (!IsActive(member->life_state) || member->is_vehicle()) {
            continue;
        }
        // The throw budget is read again for each member, since a throw by an earlier one may have
        // used it up. The slot is checked after engaging because that shows whether this member's
        // attack was a throw.
        if (engage_point(*member, point, false, own.throw_budget > 0)) {
            if (member->slot_in_use() == kThrownSlot) {
                own.use_throw_budget();
            }
        } else if (!own.is_vehicle_team()) {
            turn_towards(*member, point, kTurnAtTarget);
        }
    }
    // The task is set even when no member could fire, so the order still stands. The early return
    // for a vehicle out of the fight leaves the old task alone.
    own.current_task.kind = TeamTask::kEngaging;
    own.current_task.point = point;
    own.current_task.team = kNone;
    own.current_task.side = kNone;
}

void engage_target(team& own, soldier& enemy) {
    team* targetTeam = team_at(enemy.identity.team_index);
    if (targetTeam == nullptr) {
        return;
    }
    full_group* targetGroup = group_at(enemy.identity.group_index);
    // A destroyed group is treated like a missing one: fire is then no longer spread, and each
    // member aims at the first soldier of the enemy team.
    if (targetGroup != nullptr && targetGroup->group_state == full_group::kDestroyed) {
        targetGroup = nullptr;
    }
    soldier* target = &enemy;
    const bool vehicleTarget = targetTeam->is_vehicle_team();
    // An enemy crew member stands for his vehicle here, so that both the fire and the turning
    // below are directed at the vehicle object.
    if (vehicleTarget && !enemy.is_vehicle() && targetTeam->vehicle_team_record != nullptr &&
        targetTeam->vehicle_team_record->vehicle_object != nullptr) {
        target = targetTeam->vehicle_team_record->vehicle_object;
    }
    if (own.vehicle_team_record != nullptr && own.vehicle_team_record->out_of_the_fight()) {
        return;
    }
    soldier* lastTaken = nullptr;
    for (soldier* member = own.first_soldier; member != nullptr; member = member->next_in_team) {
        if (!IsActive(member->life_state) || member->is_vehicle()) {
            continue;
        }
        const bool mayThrow = own.throw_budget > 0;
        soldier* aimedAt = target;
        if (!vehicleTarget) {
            // Fire is spread by giving each member the soldier after the one taken last: five
            // members against three enemies aim at 1, 2, 3, 1, 2. The cycle moves on even if a
            // member then fails to engage, while inactive members do not advance it.
            if (targetGroup != nullptr) {
                aimedAt = next_in_cycle(*targetTeam, lastTaken);
            } else {
                aimedAt = targetTeam->first_soldier;
            }
            lastTaken = aimedAt;
        }
        const bool engaged =
            aimedAt != nullptr && engage_unit(*member, aimedAt->identity.soldier_index, vehicleTarget, mayThrow);
        if (engaged) {
            if (member->slot_in_use() == kThrownSlot) {
                own.use_throw_budget();
            }
        } else if (!own.is_vehicle_team()) {
            // A member on foot who cannot fire faces the soldier he was given, or the vehicle when
            // that is the target.
            const soldier* faced =
                vehicleTarget ? target : (lastTaken != nullptr ? lastTaken : targetTeam->first_soldier);
            if (faced != nullptr) {
                turn_towards(*member, faced->position, kTurnAtTarget);
            }
        }
    }
    own.current_task.kind = TeamTask::kEngaging;
    own.current_task.point = targetTeam->position;
    own.current_task.team = targetTeam->team_index;
    own.current_task.side = targetTeam->side;
}

bool in_weapon_range(const team& own, const engine::Vector3& point, std::int32_t& shortfall) {
    shortfall = kNoShortfall;
    if (own.vehicle_team_record == nullptr) {
        bool anySmoke = false;
        for (const soldier* member = own.first_soldier; member != nullptr; member = member->next_in_team) {
            if (!IsActive(member->life_state) || !member->has_smoke_ammunition()) {
                continue;
            }
            anySmoke = true;
            const std::int32_t d = whole_distance_3d(member->position, point);
            if (has_weapon_in_range(*member, d)) {
                return true;
            }
            // The smallest gap is kept: at distance 120 a longest range of 90 falls short by 30,
            // and another member's gap of 45 would not replace it.
            shortfall = std::min(shortfall, d - max_weapon_range(*member));
        }
        // A team without smoke returns true with the shortfall still at its starting value.
        return !anySmoke;
    }
    if (own.vehicle_team_record->out_of_the_fight()) {
        return false;
    }
    // Mounts are measured from the team's position, whereas on foot each member is measured from
    // his own.
    const std::int32_t d = whole_distance_3d(own.position, point);
    bool anyMount = false;
    const bool covered = search_smoke_mounts(*own.vehicle_team_record, [&](const SmokeMount& mount) {
        anyMount = true;
        if (reaches(mount.row, d)) {
            return true;
        }
        shortfall = std::min(shortfall, d - weapon_smoke_range(mount.row));
        return false;
    });
    return covered || !anyMount;
}

bool can_engage_point(team& own, const engine::Vector3& point) {
    const std::int32_t d = whole_distance_3d(own.position, point);
    if (own.vehicle_team_record == nullptr) {
        defend_at(own, point, 2 * d);
        // At least one place is kept for small teams: 3 members give 1 place, 9 give 2.
        int places = std::max(1, own.member_count / kSmokeShootersPerMember);
        bool fired = false;
        for (soldier* member = own.first_soldier; member != nullptr && places > 0; member = member->next_in_team) {
            // engage_point comes last because it acts and does not just test; a member who fails
            // it uses up no place.
            if (IsActive(member->life_state) && member->has_smoke_ammunition() && has_weapon_in_range(*member, d) &&
                engage_point(*member, point, true, true)) {
                --places;
                fired = true;
            }
        }
        return fired;
    }
    if (own.vehicle_team_record->out_of_the_fight()) {
        return false;
    }
    soldier* gunner = nullptr;
    // The result of the search is not needed, as gunner stays null unless a mount in range was
    // accepted.
    search_smoke_mounts(*own.vehicle_team_record, [&](const SmokeMount& mount) {
        if (!reaches(mount.row, d)) {
            return false;
        }
        gunner = mount.crew;
        return true;
    });
    if (gunner != nullptr) {
        return engage_point(*gunner, point, true, false);
    }
    // Reached when no smoke mount covers the distance. At distance 50 the defence range becomes
    // 100.
    defend_at(own, point, 2 * d);
    return false;
}

} // namespace combat
