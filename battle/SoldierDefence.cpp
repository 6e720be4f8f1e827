/*
 * Gives a soldier without a valid order a defence of his own, and decides when he or his vehicle's
 * crew put down smoke. Both jobs first look for a point that stands for the enemy, trying the
 * soldier's own target before what his group knows. The defence plan then writes an order, turns
 * him and sets his reach. The smoke check runs on a timer, picks a point part of the way to the
 * enemy and passes it to the engagement code after a random roll.
 */
#include "battle/SoldierActivity.h"
#include "battle/records/BattleNeighbours.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/ThinkClock.h"
#include "battle/records/UnitActions.h"
#include "combat/Engagement.h"
#include "combat/UnitTurning.h"
#include "engine/core/math/Angles.h"
#include "util/RandomDraws.h"
#include "util/VectorAngles.h"
#include "world/terrain/TerrainHeight.h"

#include <algorithm>
#include <optional>

namespace battle {
namespace {

constexpr std::int32_t kShortestReach = 15;
constexpr std::int32_t kDefaultReach = 150;
constexpr std::int32_t kHideReach = 25;
constexpr std::int32_t kAmbushReach = 50;
constexpr std::int32_t kDefenceArc = 90;
constexpr std::uint32_t kSmokePeriod = 90000;
constexpr float kSmokeShare = 0.33f;
constexpr float kFarthestSmoke = 30.0f;
constexpr float kNearestSmokeAim = 15.0f;
constexpr std::int32_t kInfantrySmokeChance = 200;
constexpr std::int32_t kLightVehicleSmokeChance = 800;
constexpr std::int32_t kVehicleSmokeChance = 500;

engine::Vector3 minus(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// A threat counts only while its group state is in action, so a group that has left the fight no
// longer draws the defence. A null group answers null.
const full_group* threat_in_action(const full_group* group) {
    const full_group* threat = group != nullptr ? group->threat_group : nullptr;
    return threat != nullptr && threat->group_state == full_group::kInAction ? threat : nullptr;
}

const soldier* active_soldier(SoldierIndex index) {
    const soldier* found = soldier_at(index);
    return found != nullptr && IsActive(found->life_state) ? found : nullptr;
}

// The point he defends facing: his chosen target, his target group, his group's threat.
std::optional<engine::Vector3> facing_point(const soldier& member, const full_group* group) {
    if (const soldier* chosen = active_soldier(member.chosen_target)) {
        return chosen->position;
    }
    if (const full_group* targetGroup = group_at(member.target.target_group)) {
        return targetGroup->centre;
    }
    if (const full_group* threat = threat_in_action(group)) {
        return threat->centre;
    }
    return std::nullopt;
}

// His chosen target, else while his group is in contact its threat group or the team attacking it.
std::optional<engine::Vector3> smoke_aim(const soldier& member, const full_group* group) {
    if (const soldier* chosen = active_soldier(member.chosen_target)) {
        return chosen->position;
    }
    if (group == nullptr || group->in_contact == 0) {
        return std::nullopt;
    }
    if (group->threat_group != nullptr) {
        return group->threat_group->centre;
    }
    if (group->attacking_team != nullptr) {
        return group->attacking_team->position;
    }
    return std::nullopt;
}

// The crew member at the first weapon position with smoke: mount kind 0 positions 0-3, then kind 1; the vehicle
// itself fires for a position without crew.
soldier* smoke_gunner(soldier& vehicle) {
    const team* own = team_at(vehicle.identity.team_index);
    const team_record* record = own != nullptr ? own->vehicle_team_record : nullptr;
    if (record == nullptr) {
        return nullptr;
    }
    // List 0 is searched through all its mounts before list 1, and the first match ends the
    // search. Crew positions lie in one row: with four mounts to a list, mount 2 of list 1 reads
    // position 6.
    for (int list = 0; list < team_record::kSlotLists; ++list) {
        for (int mount = 0; mount < team_record::kMounts; ++mount) {
            if (record->slot_in_use(list, mount) && record->slot_counts_kind(list, mount, kSmokeKind)) {
                soldier* crew =
                    soldier_at(record->crew_positions[static_cast<std::size_t>(mount + team_record::kMounts * list)]);
                return crew != nullptr ? crew : &vehicle;
            }
        }
    }
    return nullptr;
}

// Smoke must not interrupt a shot, so both the running action and the queued ones are tested. A
// retarget_delay of zero or more still blocks him; only a negative one lets him through.
bool free_to_fire_smoke(const soldier& member, const full_group* group) {
    return group != nullptr && group->in_contact != 0 && !activity::Shooting(member.action) &&
           !activity::shooting_pending(member) && member.retarget_delay < 0;
}

bool may_throw(const soldier& member) {
    const team* own = team_at(member.identity.team_index);
    return own != nullptr && own->throw_budget > 0;
}

} // namespace

// Leaves behind a valid current order, a turn towards the chosen point and a matching
// defend_range. order_step calls it when the current order is invalid, after finished orders have
// been settled.
void soldier::plan_default_defence() {
    const full_group* group = group_at(identity.group_index);
    engine::Vector3 point{};
    std::int32_t reach = kDefaultReach;
    if (const std::optional<engine::Vector3> faced = facing_point(*this, group)) {
        point = *faced;
        // The reach is the distance to the enemy but at least 15: an enemy 8 away gives 15, one 60
        // away gives 60.
        reach = std::max(whole_distance_3d(point, position), kShortestReach);
    } else {
        // With nobody to face, the point lies one side reference vector from where he stands. It
        // serves only as a direction, and the reach stays at 150.
        const engine::Vector3 reference = neighbours().side_reference_vector(identity.side);
        point = {position.x + reference.x, position.y + reference.y, position.z + reference.z};
    }
    std::int32_t orderKind = Defend;
    // A valid Hide or Ambush order of the group replaces both the order kind and the reach found
    // above, while the facing is kept. Any other group order leaves him on plain Defend.
    if (group != nullptr && group->orders.current_order.valid != 0) {
        if (group->orders.current_order.kind == Hide) {
            orderKind = Hide;
            reach = kHideReach;
        } else if (group->orders.current_order.kind == Ambush) {
            orderKind = Ambush;
            reach = kAmbushReach;
        }
    }
    // The cast drops the fraction of a degree, so 44.9 becomes 44.
    const auto facing =
        static_cast<std::int32_t>(QN_Util::VectorYaw(minus(point, position)) * engine::kDegreesPerRadian);
    orders.current_order.SetAroundTargetOrder(orderKind, present_issue_turn(), facing, reach, kDefenceArc);
    combat::turn_towards(*this, point, 0);
    defend_range = reach;
    if (riding == 0) {
        queue_action(unit_action::kWait, kNone, 0, 0);
    }
}

// True only when an engagement with smoke really started; choose_target then skips looking for a
// target in that step.
bool soldier::smoke_check() {
    if (!timer_due(smoke_timer)) {
        return false;
    }
    const full_group* group = group_at(identity.group_index);
    bool fired = false;
    if (const std::optional<engine::Vector3> aim = smoke_aim(*this, group)) {
        const engine::Vector3 way = minus(*aim, position);
        const float distance = distance_3d(*aim, position);
        // Smoke lands a third of the way to the enemy but never more than 30 out. At distance 60
        // the share stays 0.33 and the point is 19.8 away; at 120 a third would be 39.6, so the
        // share becomes 30 / 120 = 0.25. The division is reached only beyond about 90, so a zero
        // distance cannot get there.
        const float share = distance * kSmokeShare > kFarthestSmoke ? kFarthestSmoke / distance : kSmokeShare;
        engine::Vector3 point{position.x + way.x * share, position.y + way.y * share, position.z + way.z * share};
        // A point on the straight line between the two may hang over a valley or lie inside a
        // hill, so its height comes from the terrain.
        point.y = TerrainHeight(point.x, point.z);
        const bool far = distance > kNearestSmokeAim;
        // The random number is drawn only when every other condition holds, and the engagement is
        // tried only when the roll succeeds. A man on foot succeeds about one time in five.
        if (kind == 0 && riding == 0 && free_to_fire_smoke(*this, group) && has_smoke_ammunition() && far) {
            fired = QN_Util::CountedCRand() % 1000 < kInfantrySmokeChance &&
                    combat::engage_point(*this, point, true, may_throw(*this));
        } else if ((kind == 1 || kind == 2) && free_to_fire_smoke(*this, group) && far) {
            // The vehicle's own state was tested above, but the shot belongs to the crew member
            // found here. Kind 1 succeeds about four times in five, kind 2 about every second
            // time.
            if (soldier* gunner = smoke_gunner(*this)) {
                const std::int32_t chance = kind == 1 ? kLightVehicleSmokeChance : kVehicleSmokeChance;
                fired = QN_Util::CountedCRand() % 1000 < chance && combat::engage_point(*gunner, point, true, false);
            }
        }
    }
    // The full period starts again even when nothing was fired, so a failed roll or a missing aim
    // also costs the whole wait.
    restart_timer(smoke_timer, kSmokePeriod);
    return fired;
}

} // namespace battle
