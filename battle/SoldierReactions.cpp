/*
 * Lets a soldier answer a threat by falling back or engaging, and works out whether he can throw
 * and how fast his current action tires him. The engaging methods share two steps: can_engage
 * filters a candidate, then engage hands him to engage_soldier, whose result becomes the answer.
 * The threatening soldier is looked up from `threat_source`, so withdraw_or_engage and the second
 * half of react_to_engagement depend on that field being set beforehand.
 */
#include "battle/BattleSetup.h"
#include "battle/OtherSide.h"
#include "battle/SoldierActivity.h"
#include "battle/SoldierEngage.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "combat/GridPoints.h"
#include "combat/SoldierMoves.h"
#include "combat/SoldierSight.h"
#include "util/RandomDraws.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

namespace battle {
namespace {

constexpr std::int32_t kWithdrawFrom = 100;
constexpr std::int32_t kWithdrawTo = 200;
constexpr std::int32_t kWithdrawOdds = 4;
constexpr float kWithdrawDistance = 50.0f;
constexpr std::int32_t kQuickMove = 0;
constexpr std::int32_t kMoveRange = 1;
constexpr std::int32_t kTiredStatus = 2;
constexpr float kMostFatigue = 1000.0f;

bool can_engage(const soldier& member, const soldier& enemy) {
    return IsActive(enemy.life_state) && enemy.out_of_action == 0 && enemy.riding == 0 &&
           combat::can_see_soldier(member, enemy);
}

bool engage(soldier& member, const soldier& enemy) {
    return engage_soldier(member, enemy.identity.soldier_index, enemy.is_vehicle() || enemy.riding != 0);
}

// The nearest enemy he can see, by the larger of the whole x and z distances; the first in the side list keeps a tie.
// -1 as `reach` means any distance.
soldier* nearest_enemy_within(const soldier& member, std::int32_t reach) {
    const Side other = OtherSide(member.identity.side);
    if (other < 0 || other >= RV_GameSystem::kSideListCount) {
        return nullptr;
    }
    const RV_GameSystem::SoldierSideList& list = RV_GameSystem::SideSoldierLists[static_cast<std::size_t>(other)];
    soldier* nearest = nullptr;
    std::int32_t best = std::numeric_limits<std::int32_t>::max();
    for (RV_GameSystem::SideListMember* walk = list.first; walk != nullptr; walk = list.Next(*walk)) {
        soldier& enemy = *static_cast<soldier*>(walk);
        const std::int32_t distance = chebyshev_distance(enemy.position, member.position);
        // The running best and the reach are tested before can_engage, so the sight check runs
        // only for a candidate who would become the new nearest.
        if (distance < best && (reach < 0 || distance <= reach) && can_engage(member, enemy)) {
            nearest = &enemy;
            best = distance;
        }
    }
    return nearest;
}

} // namespace

bool soldier::withdraw_or_engage() {
    const soldier* engager = soldier_at(threat_source);
    if (engager == nullptr || !IsActive(engager->life_state)) {
        return false;
    }
    const std::int32_t distance = chebyshev_distance(engager->position, position);
    // The random number is drawn only inside the band of 100 to 200, both ends included, because
    // the tests short-circuit; drawing it earlier would shift the random sequence for later users.
    // One remainder in four withdraws him, the others fall through to engaging.
    if (distance >= kWithdrawFrom && distance <= kWithdrawTo && QN_Util::CountedCRand() % kWithdrawOdds == 0) {
        const float dx = position.x - engager->position.x;
        const float dz = position.z - engager->position.z;
        // At least 100 units on one axis are certain here, so the length cannot be zero. With the
        // engager 120 units away along x alone, dx / length is 1 and the goal lies 50 units
        // further off on x.
        const float length = std::hypot(dx, dz);
        const engine::Vector3 away{position.x + dx / length * kWithdrawDistance, position.y,
                                   position.z + dz / length * kWithdrawDistance};
        combat::start_move(*this, combat::clamp_to_grid(away), kQuickMove, kMoveRange, 0);
        return true;
    }
    return can_engage(*this, *engager) && engage(*this, *engager);
}

bool soldier::engage_nearest_in_range() {
    // A negative range is raised to 0, because a negative reach would lift the distance limit
    // altogether.
    const soldier* enemy = nearest_enemy_within(*this, std::max(defend_range, 0));
    return enemy != nullptr && engage(*this, *enemy);
}

bool soldier::react_to_engagement() {
    if (const soldier* enemy = nearest_enemy_within(*this, kNone); enemy != nullptr && engage(*this, *enemy)) {
        return true;
    }
    // Reached when no enemy qualified or engaging the nearest failed: the team of the threatening
    // soldier is tried in chain order, not by distance, until one engagement succeeds.
    const soldier* engager = soldier_at(threat_source);
    const team* engagerTeam = engager != nullptr ? team_at(engager->identity.team_index) : nullptr;
    for (const soldier* enemy = engagerTeam != nullptr ? engagerTeam->first_soldier : nullptr; enemy != nullptr;
         enemy = enemy->next_in_team) {
        if (can_engage(*this, *enemy) && engage(*this, *enemy)) {
            return true;
        }
    }
    return false;
}

bool soldier::ready_to_throw() const {
    const team* own = team_at(identity.team_index);
    const auto& items = ammunition[kThrownSlot];
    // The stock is the sum over all ammunition kinds of the thrown slot; a throw already under way
    // or pending rules out another.
    return IsActive(life_state) && !is_vehicle() && riding == 0 && own != nullptr && own->throw_budget > 0 &&
           std::accumulate(items.begin(), items.end(), 0) > 0 && action != activity::kThrowing &&
           !activity::any_pending(*this, {activity::kThrowing});
}

float soldier::fatigue_rate() const {
    // Keeps the action a valid index into battle_factors; an action outside the table adds no
    // fatigue.
    if (action < 0 || action >= kBattleFactors) {
        return 0.0f;
    }
    const float rate = battle_factors[static_cast<std::size_t>(action)] * (status == kTiredStatus ? 2.0f : 1.0f);
    return std::clamp(rate, 0.0f, kMostFatigue);
}

} // namespace battle
