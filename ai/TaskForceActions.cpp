/*
 * Carries out the goals of a task force by picking an enemy group or a map cell and queuing orders
 * with the owning player. The choosers write targetGroup, which the advance and attack methods
 * read straight afterwards, while approachGroup is set beforehand by SendToGroup or
 * RallyOnDamagedGroup. Marches toward a group go through MarchOrDefend, which gives a defend order
 * when no point can be worked out. Replan runs the rally and help checks, which look at the
 * members' own strength.
 */
#include "ai/MapManager.h"
#include "ai/TaskForce.h"
#include "ai/TaskForceOwner.h"
#include "battle/SelectList.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "net/Order.h"
#include "util/CheckedTruncation.h"

#include <cstdint>

namespace RVI {
namespace {

constexpr std::int32_t kFarthest = 1000000;
constexpr std::int32_t kMarch = 1;
constexpr std::int32_t kDefend = 0;
constexpr std::int32_t kFire = 0;
// A group's visible or spotted status when it holds.
constexpr std::int32_t kSeen = 3;
constexpr std::int32_t kHealthyPermille = 900;
constexpr float kHelpAbove = 0.25f;
constexpr float kHelpBelow = 0.99f;
constexpr engine::Vector3 kNoPointYet{50.0f, 50.0f, 50.0f};
// Steps back from the base point, away from the enemy, when the side has no location to hold.
constexpr float kFallBackSteps = 3.0f;

bool IsPriorityClass(std::int32_t groupClass) {
    return (groupClass >= 9 && groupClass <= 16) || (groupClass >= 18 && groupClass <= 20);
}

} // namespace

void CTaskForce::ChooseNearestGroup(bool (*considered)(const battle::full_group& group)) {
    // Cleared first, so that battle::kNone remains when no group qualifies.
    targetGroup = battle::kNone;
    std::int32_t best = kFarthest;
    for (const TaskForceOwner* enemy : task_force_players().GetEnemyTaskForceOwners(side)) {
        for (const auto& [index, group] : enemy->CopyGroups()) {
            if (group == nullptr || !considered(*group)) {
                continue;
            }
            const engine::Vector3 centre = CentreOf(*group);
            RefreshPosition();
            // Distances are cut to whole units before they are compared, so a group at 120.2 found
            // after one at 120.9 is no nearer and the earlier one stays. A group 1000000 or more
            // away is not chosen.
            const std::int32_t d =
                QN_Util::SaturatedTruncation(engine::Vector3Length(engine::Vector3Sub(position, centre)));
            if (d < best && group->group_state == battle::full_group::kInAction) {
                targetGroup = index;
                best = d;
            }
        }
    }
}

void CTaskForce::ChooseTargetGroup() {
    ChooseNearestGroup([](const battle::full_group&) { return true; });
}

void CTaskForce::ChoosePriorityTargetGroup() {
    // Class goes before distance: a priority group at 900 is taken over an ordinary one at 100.
    // The second search runs only when the first finds nothing.
    ChooseNearestGroup([](const battle::full_group& group) { return IsPriorityClass(group.group_class()); });
    if (targetGroup == battle::kNone) {
        ChooseTargetGroup();
    }
}

// The point is both result and fallback, shared by the caller across its members. If the first
// member gets a point and the second does not, the second defends toward the first one's point. If
// the first already fails, it defends toward the starting value (50, 50, 50).
void CTaskForce::MarchOrDefend(battle::GroupIndex member, battle::GroupIndex target, engine::Vector3& point) const {
    const battle::full_group* group = battle::group_at(member);
    if (group != nullptr && group->point_toward_group(target, point)) {
        Queue(new QN_Net::OrderMove(OrderOrigin(), QN_AI::SelectList(member), kMarch, 0, point));
        return;
    }
    auto* defend = new QN_Net::OrderDefend(OrderOrigin(), QN_AI::SelectList(member), 0);
    defend->kind = kDefend;
    defend->target = point;
    Queue(defend);
}

void CTaskForce::AdvanceOrDefend() {
    // One point for the whole call: a member that cannot work out its own faces the last one worked out.
    engine::Vector3 point = kNoPointYet;
    for (const auto& [index, member] : members) {
        // The initial goal decides, not the current one, so a force built to seek still prefers
        // priority classes after its goal has changed.
        if (initialGoal == 1) {
            ChoosePriorityTargetGroup();
        } else {
            ChooseTargetGroup();
        }
        battle::full_group* target = battle::group_at(targetGroup);
        if (target == nullptr) {
            continue;
        }
        CentreOf(*target);
        MarchOrDefend(index, targetGroup, point);
    }
}

void CTaskForce::AttackGroup() {
    for (const auto& [index, member] : members) {
        ChooseTargetGroup();
        const battle::full_group* target = battle::group_at(targetGroup);
        // A target that is not seen gets no order, yet RunGoalAction still reports the action as
        // done, so the next try waits for a new request.
        if (target != nullptr && target->engaged_status == kSeen) {
            Queue(new QN_Net::OrderAttackGroup(OrderOrigin(), QN_AI::SelectList(index), kFire, 0, targetGroup));
        }
    }
}

void CTaskForce::ApproachTargetGroup() {
    engine::Vector3 point = kNoPointYet;
    for (const auto& [index, member] : members) {
        if (approachGroup == battle::kNone) {
            return;
        }
        battle::full_group* approached = battle::group_at(approachGroup);
        if (approached == nullptr || approached->group_state != battle::full_group::kInAction) {
            // Forgetting a group that is gone or out of action makes later calls give no orders
            // until a new one is set.
            approachGroup = battle::kNone;
            return;
        }
        CentreOf(*approached);
        MarchOrDefend(index, approachGroup, point);
    }
}

void CTaskForce::MoveToTargetCell() {
    const COwnershipMap* map = StrategicMap();
    if (targetCell == battle::kNone || map == nullptr || targetCell >= static_cast<std::int32_t>(map->cells.size())) {
        return;
    }
    const engine::Vector3 point = map->cells[static_cast<std::size_t>(targetCell)].GetCentre();
    for (const auto& [index, member] : members) {
        Queue(new QN_Net::OrderMove(OrderOrigin(), QN_AI::SelectList(index), kMarch, 0, point));
    }
}

void CTaskForce::MoveOrDefend() {
    const TaskForceOwner* owner = Owner();
    // A defensive force, or one without an owner, gets no new order here.
    if (owner != nullptr && owner->GetDefensive() == 0) {
        AdvanceOrDefend();
    }
}

void CTaskForce::SeekObjective() {
    const TaskForceOwner* owner = Owner();
    if (owner == nullptr) {
        return;
    }
    const std::int32_t defensive = owner->GetDefensive();
    // Even on the defensive a force advances unless it was built to seek; only that last case goes
    // on to mark a position.
    if (defensive == 0 || (defensive == 1 && initialGoal != 1)) {
        AdvanceOrDefend();
        return;
    }
    const COwnershipMap* map = StrategicMap();
    if (defensive != 1 || map == nullptr) {
        return;
    }
    // A defender seeking its objective only marks where it would stand: the first location it can hold, else a
    // point behind its base, away from the enemy.
    MapPoint point;
    const std::vector<std::int32_t> locations = map->DefendableLocations(side);
    if (!locations.empty()) {
        const CMapCell& cell = map->cells[static_cast<std::size_t>(locations.front())];
        point = {static_cast<float>(cell.GetColumn()), static_cast<float>(cell.GetRow())};
    } else {
        const engine::Vector3 base = owner->GetBasePoint();
        const engine::Vector3 direction = owner->GetEnemyDirection();
        // With the base at (20, 30) and the enemy direction (1, 0) the point is (17, 30). From a
        // base at column 1 it would be -2, off the map, hence the clamp below.
        point = {base.x - kFallBackSteps * direction.x, base.z - kFallBackSteps * direction.z};
    }
    map->ClampPoint(point);
    targetColumn = point.x;
    targetRow = point.z;
}

void CTaskForce::RallyOnDamagedGroup() {
    for (const auto& [index, member] : members) {
        // A null record counts as 0 and is passed over like a destroyed group. With members at 950
        // and 600, the first sets the input to seeking, then the second replaces it with closing
        // up and becomes the group to approach. Later members are not looked at.
        const std::int32_t permille = member != nullptr ? member->strength_permille : 0;
        if (permille >= kHealthyPermille || permille <= 0) {
            goalInput = kToSeek;
            continue;
        }
        approachGroup = index;
        goalInput = kCloseUp;
        ApproachTargetGroup();
        return;
    }
}

void CTaskForce::CallForHelp() {
    float current = 0.0f;
    float full = 0.0f;
    for (const auto& [index, member] : members) {
        if (member != nullptr) {
            current += static_cast<float>(member->strength_points);
            full += static_cast<float>(member->base_strength_points);
        }
    }
    // The strength is pooled: members at 300 of 1000 and 500 of 1000 give 800 / 2000 = 0.4, which
    // calls for help. An empty force gets 0 and fails the lower limit, so members.begin() below is
    // not read without a member.
    const float ratio = full > 0.0f ? current / full : 0.0f;
    TaskForceOwner* owner = Owner();
    if (ratio > kHelpAbove && ratio < kHelpBelow && owner != nullptr) {
        owner->RequestHelp(id, members.begin()->first);
    }
}

battle::GroupIndex CTaskForce::FirstLiveMemberGroup() const {
    // Members come in index order, so the lowest-numbered live group is returned.
    for (const auto& [index, member] : members) {
        if (member != nullptr && member->strength_permille > 0) {
            return index;
        }
    }
    return battle::kNone;
}

} // namespace RVI
