#include "battle/OtherSide.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FlatDistance.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Soldier.h"
#include "battle/records/WeaponTable.h"
#include "combat/SoldierSight.h"
#include "engine/core/math/Angles.h"
#include "util/RandomDraws.h"
#include "util/VectorAngles.h"

#include <array>
#include <cmath>

namespace battle {
namespace {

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
    return static_cast<std::int32_t>(radians * engine::kDegreesPerRadian);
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

// A soldier's arc of one kind, with what depends on him alone worked out once for a whole search.
class ArcView {
public:
    ArcView(const soldier& member, std::int32_t arcKind)
        : member_(member), arcKind_(arcKind), arc_(arc_of(member, arcKind)),
          headingDegrees_(whole_degrees(member.heading)) {
        // The quick bearing test below assumes the whole-degree heading of a heading within one turn.
        quick_ = member.heading >= 0.0f && member.heading < kTwoPi;
        if (quick_) {
            const double heading = member.heading;
            sinHeading_ = std::sin(heading);
            cosHeading_ = std::cos(heading);
            cosInside_ = cosine_limit(std::int64_t{arc_.half} - kBearingMargin);
            cosOutside_ = cosine_limit(std::int64_t{arc_.half} + kBearingMargin);
        }
    }

    bool admits(const soldier& candidate) const {
        if (!IsActive(candidate.life_state) || candidate.riding != 0) {
            return false;
        }
        if (member_.kind == 2 && arcKind_ == Assault && candidate.kind == 0) {
            return false;
        }
        const engine::Vector3& position = member_.position;
        const engine::Vector3 offset{candidate.position.x - position.x, candidate.position.y - position.y,
                                     candidate.position.z - position.z};
        const float h = distance_3d(candidate.position, position);
        if (h <= kAlwaysInArc) {
            return true;
        }
        // Most candidates lie beyond the arc's range: the bearing only for the others.
        if (!(h <= arc_.range)) {
            return false;
        }
        return bearing_within(offset);
    }

private:
    // The rule counts whole degrees of bearing and heading, each truncated (one degree each at most), wrapped
    // into one half turn. A bearing whose true angle off the heading clears the arc's edge by more than those
    // two degrees answers the same without them: a cosine decides it, and the arc tangent is left for the few
    // near the edge.
    static constexpr std::int64_t kBearingMargin = 3;
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr float kQuickLeastFlat = 0.5f;

    // The cosine of `degrees` off the heading; past either end of half a turn, 2 (above every cosine) or -2
    // (below every one).
    static double cosine_limit(std::int64_t degrees) {
        if (degrees <= 0) {
            return 2.0;
        }
        if (degrees >= kHalfTurn) {
            return -2.0;
        }
        return std::cos(static_cast<double>(degrees) / static_cast<double>(engine::kDegreesPerRadian));
    }

    bool bearing_within(const engine::Vector3& offset) const {
        if (quick_) {
            const double x = offset.x;
            const double z = offset.z;
            const double flat = std::sqrt(x * x + z * z);
            if (flat >= kQuickLeastFlat) {
                // Heading 0 faces -z, a quarter turn +x.
                const double cosine = (x * sinHeading_ - z * cosHeading_) / flat;
                if (cosine > cosInside_) {
                    return true;
                }
                if (cosine < cosOutside_) {
                    return false;
                }
            }
        }
        std::int32_t difference = whole_degrees(QN_Util::VectorYaw(offset)) - headingDegrees_;
        if (difference > kHalfTurn) {
            difference -= kFullTurn;
        } else if (difference < -kHalfTurn) {
            difference += kFullTurn;
        }
        return difference > -arc_.half && difference < arc_.half;
    }

    const soldier& member_;
    std::int32_t arcKind_;
    Arc arc_;
    std::int32_t headingDegrees_;
    bool quick_ = false;
    double sinHeading_ = 0.0;
    double cosHeading_ = 1.0;
    double cosInside_ = 2.0;
    double cosOutside_ = -2.0;
};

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
                candidate.riding != 0 || !admits(candidate) || !combat::can_see_soldier(member, candidate)) {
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
    const ArcView arc(*this, arcKind);
    return best_target(*this, [&](const soldier& candidate) { return arc.admits(candidate); });
}

bool soldier::in_arc(const soldier& candidate, std::int32_t arcKind) const {
    return ArcView(*this, arcKind).admits(candidate);
}

std::int32_t soldier::target_score(const soldier& candidate) {
    if (!IsActive(candidate.life_state) || candidate.riding != 0) {
        return kNone;
    }
    std::int32_t score = candidate.facts.profile_values[1];
    const std::int32_t row = weapon_of_slot(*this, slot_in_use(1));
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
