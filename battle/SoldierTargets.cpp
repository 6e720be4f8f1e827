#include "battle/BattleTables.h"
#include "battle/CombatLink.h"
#include "battle/FlatDistance.h"
#include "battle/FullGroup.h"
#include "battle/GroupTypes.h"
#include "battle/OtherSide.h"
#include "battle/Soldier.h"
#include "battle/SoldierConduct.h"
#include "battle/WeaponTable.h"
#include "util/RandomDraws.h"
#include "util/VectorAngles.h"

#include <array>

namespace battle {
namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr std::int32_t kFullTurn = 360;
constexpr std::int32_t kHalfTurn = 180;
constexpr float kAlwaysInArc = 11.0f;
constexpr std::int32_t kCloseScoreReach = 10;
constexpr std::int32_t kNearScoreReach = 25;

// Row: the scoring soldier's group type code; column: the target's.
constexpr std::array<std::array<std::int32_t, 4>, 4> kPairScores{{
    {5, 7, 5, 3},
    {3, 5, 7, 10},
    {3, 7, 7, 7},
    {5, 8, 5, 7},
}};
constexpr std::array<std::int32_t, 4> kPreferredBonus{5, 45, 35, 55};

struct Arc {
    float range;
    std::int32_t half;
};

bool table_code(std::int32_t code) {
    return code >= 0 && code < static_cast<std::int32_t>(kPreferredBonus.size());
}

std::int32_t type_code_of(GroupIndex index) {
    const full_group* group = group_at(index);
    return group != nullptr ? group_type_code(group->type_index) : kNone;
}

std::int32_t whole_degrees(float radians) {
    return static_cast<std::int32_t>(radians * kDegreesPerRadian);
}

Arc arc_of(const soldier& member, std::int32_t arcKind) {
    switch (arcKind) {
        case Defend:
        case Ambush:
        case Hide: {
            const AIGroupOrder order = member.current_order_copy();
            return {static_cast<float>(order.radius), order.arc};
        }
        case Assault:
            return {5.0f, 90};
        case March:
            return {50.0f, 90};
        case Caution:
            return {25.0f, 90};
        default:
            return {15.0f, 90};
    }
}

// The best-scoring target he can see on the other side among those `admits` lets through; strictly higher scores
// win from -1 up, so the first in list order keeps a tie.
template <class Admits>
SoldierIndex best_target(soldier& member, Admits admits) {
    const Side other = OtherSide(member.identity.side);
    SoldierIndex winner = kNone;
    if (other >= 0 && other < RV_GameSystem::kSideListCount) {
        const RV_GameSystem::SoldierSideList& list = RV_GameSystem::SideSoldierLists[static_cast<std::size_t>(other)];
        std::int32_t best = kNone;
        for (RV_GameSystem::SideListMember* walk = list.first; walk != nullptr; walk = list.Next(*walk)) {
            soldier& candidate = *static_cast<soldier*>(walk);
            if (!IsActive(candidate.life_state) || candidate.out_of_action != 0 || candidate.spotted == 0 ||
                candidate.riding != 0 || !admits(candidate) || !conduct().can_see_soldier(member, candidate)) {
                continue;
            }
            const std::int32_t score = member.target_score(candidate);
            if (score > best) {
                best = score;
                winner = candidate.identity.soldier_index;
            }
        }
    }
    member.chosen_target = winner;
    return winner;
}

} // namespace

SoldierIndex soldier::best_target_in_group(GroupIndex group) {
    const bool anyGroup = group_at(group) == nullptr;
    return best_target(*this,
                       [&](const soldier& candidate) { return anyGroup || candidate.identity.group_index == group; });
}

SoldierIndex soldier::best_target_in_arc(std::int32_t arcKind) {
    return best_target(*this, [&](const soldier& candidate) { return in_arc(candidate, arcKind); });
}

bool soldier::in_arc(const soldier& candidate, std::int32_t arcKind) const {
    if (!IsActive(candidate.life_state) || candidate.riding != 0) {
        return false;
    }
    if (kind == 2 && arcKind == Assault && candidate.kind == 0) {
        return false;
    }
    const engine::Vector3 offset{candidate.position.x - position.x, candidate.position.y - position.y,
                                 candidate.position.z - position.z};
    const float h = distance_3d(candidate.position, position);
    if (h <= kAlwaysInArc) {
        return true;
    }
    // Most candidates lie beyond the arc's range: the bearing, which costs an arc tangent, only for the others.
    const Arc arc = arc_of(*this, arcKind);
    if (!(h <= arc.range)) {
        return false;
    }
    std::int32_t difference = whole_degrees(QN_Util::VectorYaw(offset)) - whole_degrees(heading);
    if (difference > kHalfTurn) {
        difference -= kFullTurn;
    } else if (difference < -kHalfTurn) {
        difference += kFullTurn;
    }
    return difference > -arc.half && difference < arc.half;
}

std::int32_t soldier::target_score(const soldier& candidate) {
    if (!IsActive(candidate.life_state) || candidate.riding != 0) {
        return kNone;
    }
    std::int32_t score = candidate.facts.profile_values[1];
    const std::int32_t row = combat().weapon_of_slot(*this, slot_in_use(1));
    const std::int32_t d = chebyshev_distance(position, candidate.position);
    if (d <= kCloseScoreReach) {
        score += 110 - 10 * d;
    } else if (d <= kNearScoreReach) {
        score += 5;
    }
    if (valid_weapon_row(row)) {
        const std::int32_t range = weapon_value(row, weapon_column::kRange);
        const auto step = static_cast<std::int32_t>(static_cast<float>(range) * 0.05f);
        score += range < d || step < 1 ? -10 : 10 - d / step;
    }
    const std::int32_t own = type_code_of(identity.group_index);
    const std::int32_t theirs = type_code_of(candidate.identity.group_index);
    if (table_code(own) && table_code(theirs)) {
        score += kPairScores[static_cast<std::size_t>(own)][static_cast<std::size_t>(theirs)];
    }
    if (candidate.identity.soldier_index == preferred_target) {
        score += table_code(own) ? kPreferredBonus[static_cast<std::size_t>(own)] : 0;
    } else if (candidate.engaged_by > 0) {
        score -= 5;
    }
    if (candidate.tracked_enemy == identity.soldier_index) {
        score += 15;
    } else if (identity.group_index != kNone && candidate.target.target_group == identity.group_index) {
        score += 5;
    }
    return score + QN_Util::CountedCRand() % 5;
}

} // namespace battle
