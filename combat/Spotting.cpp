#include "combat/Spotting.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "combat/CombatGrids.h"
#include "combat/LineOfSight.h"
#include "util/VectorAngles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace combat {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kEdgeOfVision = 1.5707964f;
constexpr float kEdgeBand = 0.7853982f;
constexpr float kProneAllowance = 0.26179913f;
constexpr float kCrouchAllowance = 0.5235988f;
constexpr float kStandAllowance = 0.6675885f;
constexpr float kRunningMotion = 3.0f;

// Units, by viewer class then target class.
constexpr std::array<std::array<float, 4>, 4> kCloseRange{{
    {10.0f, 20.0f, 40.0f, 40.0f},
    {10.0f, 20.0f, 40.0f, 40.0f},
    {5.0f, 10.0f, 20.0f, 20.0f},
    {5.0f, 10.0f, 20.0f, 20.0f},
}};

bool within_close_range(std::int32_t viewerClass, std::int32_t targetClass, float distance) {
    return distance <= kCloseRange[static_cast<std::size_t>(viewerClass)][static_cast<std::size_t>(targetClass)];
}

bool is_moving_action(std::int32_t action) {
    return action >= 20 && action <= 22;
}

float eye_height_at(const battle::soldier& member) {
    const auto posture = static_cast<std::size_t>(std::clamp(member.animation.posture, 0, 3));
    return member.eye_height[posture];
}

// Below this, concealment hides at no distance.
constexpr std::int32_t kLeastConcealment = 250;

bool hidden_by_concealment(float distance, std::int32_t concealment) {
    return (distance > 200.0f && concealment >= kLeastConcealment) ||
           (distance > 100.0f && distance <= 200.0f && concealment >= 500) ||
           (distance > 25.0f && distance <= 100.0f && concealment >= 750);
}

// How far the yaw lies off the heading, the short way round.
float off_heading(float heading, float yaw) {
    const float off = std::fabs(heading - yaw);
    return off > kPi ? kTwoPi - off : off;
}

bool outside_view_at(float off, const battle::soldier& target) {
    if (off > kEdgeOfVision) {
        return true;
    }
    if (off <= kEdgeBand || !is_moving_action(target.action)) {
        return false;
    }
    const float extra = off - kEdgeBand;
    switch (target.animation.posture) {
        case 0:
            return extra > kProneAllowance;
        case 1:
            return extra > kCrouchAllowance;
        case 2:
            return target.animation.speed_factor < kRunningMotion && extra > kStandAllowance;
        default:
            return false;
    }
}

// The view's edges are decided from the heading's direction where the bearing lies clear of them: no angle, so no
// division or arc tangent per pair. Near an edge, or for headings and offsets outside the plain ranges, the exact
// yaw decides; so the answer is always the yaw's, while the margin keeps the direction's rounding (a few ulps of
// the angle) and any machine's sine and cosine of the heading well clear of where it could differ.
constexpr float kEdgeMargin = 1e-4f;
constexpr float kSmallestOffset = 1e-10f;
constexpr float kLargestOffset = 1e18f;

// Where the bearing lies against an edge: within it, beyond it, or too near to tell.
enum class EdgeSide { kWithin, kBeyond, kNear };

// The squared cosines of the angles just inside and just beyond an edge, with their signs.
struct EdgeCosines {
    float inner, innerSquared, outer, outerSquared;
};

EdgeCosines cosines_of(float edge) {
    const float inner = std::cos(edge - kEdgeMargin);
    const float outer = std::cos(edge + kEdgeMargin);
    return {inner, inner * inner, outer, outer * outer};
}

// cos(bearing) > c, from the dot product with the heading and the squared length of the offset.
bool cosine_above(float dot, float lengthSquared, float c, float cSquared) {
    return c >= 0.0f ? dot > 0.0f && dot * dot > cSquared * lengthSquared
                     : dot >= 0.0f || dot * dot < cSquared * lengthSquared;
}

EdgeSide side_of(float dot, float lengthSquared, const EdgeCosines& edge) {
    if (cosine_above(dot, lengthSquared, edge.inner, edge.innerSquared)) {
        return EdgeSide::kWithin;
    }
    return cosine_above(dot, lengthSquared, edge.outer, edge.outerSquared) ? EdgeSide::kNear : EdgeSide::kBeyond;
}

// The heading's direction (sin h, -cos h), kept for the last heading asked: a pass asks of many targets per viewer.
struct HeadingDirection {
    float heading = -1.0f;
    float across = 0.0f;
    float along = 0.0f;
};

const HeadingDirection& direction_of(float heading) {
    thread_local HeadingDirection last;
    if (last.heading != heading) {
        last = {heading, std::sin(heading), -std::cos(heading)};
    }
    return last;
}

// The view's answer from the direction, or kNear where the exact yaw must decide.
EdgeSide view_side(float heading, const engine::Vector3& offset, const battle::soldier& target) {
    static const EdgeCosines vision = cosines_of(kEdgeOfVision);
    static const EdgeCosines band = cosines_of(kEdgeBand);
    static const std::array<EdgeCosines, 3> postureEdges{cosines_of(kEdgeBand + kProneAllowance),
                                                         cosines_of(kEdgeBand + kCrouchAllowance),
                                                         cosines_of(kEdgeBand + kStandAllowance)};
    const float across = std::fabs(offset.x);
    const float along = std::fabs(offset.z);
    // Written so that NaN fails too. Only here is the yaw's difference from the heading the bearing itself.
    if (!(heading >= 0.0f && heading < kTwoPi && across >= kSmallestOffset && across <= kLargestOffset &&
          along >= kSmallestOffset && along <= kLargestOffset && std::fabs(offset.y) <= kLargestOffset)) {
        return EdgeSide::kNear;
    }
    const HeadingDirection& direction = direction_of(heading);
    const float dot = offset.x * direction.across + offset.z * direction.along;
    const float lengthSquared = offset.x * offset.x + offset.z * offset.z;
    const EdgeSide side = side_of(dot, lengthSquared, vision);
    if (side != EdgeSide::kWithin) {
        return side;
    }
    if (!is_moving_action(target.action)) {
        return EdgeSide::kWithin;
    }
    const EdgeSide banded = side_of(dot, lengthSquared, band);
    if (banded != EdgeSide::kBeyond) {
        return banded;
    }
    const std::int32_t posture = target.animation.posture;
    if (posture < 0 || posture > 2 || (posture == 2 && !(target.animation.speed_factor < kRunningMotion))) {
        return EdgeSide::kWithin;
    }
    return side_of(dot, lengthSquared, postureEdges[static_cast<std::size_t>(posture)]);
}

bool outside_view(float heading, const engine::Vector3& offset, const battle::soldier& target) {
    if (const EdgeSide side = view_side(heading, offset, target); side != EdgeSide::kNear) {
        return side == EdgeSide::kBeyond;
    }
    return outside_view_at(off_heading(heading, QN_Util::VectorYaw(offset)), target);
}

// The test of a viewer with the given heading and eye height; `opacity` null for the display form.
bool looks_at(const battle::soldier& viewer, const battle::soldier& target, float heading, float eyeHeight,
              std::int32_t* opacity) {
    const engine::Vector3 offset = engine::Vector3Sub(target.position, viewer.position);
    // The distance only where a rule reads it: the close range of two groups in the battle, or concealment.
    const std::int32_t viewerClass = spotting_class_of_group(viewer.identity.group_index);
    const std::int32_t targetClass = spotting_class_of_group(target.identity.group_index);
    const bool inBattle = viewerClass >= 0 && targetClass >= 0;
    if (inBattle || target.concealment >= kLeastConcealment) {
        const float distance = engine::Vector3Length(offset);
        if (inBattle && within_close_range(viewerClass, targetClass, distance)) {
            return true;
        }
        // Concealment first: it needs no angle, and both tests only refuse.
        if (hidden_by_concealment(distance, target.concealment)) {
            return false;
        }
    }
    if (outside_view(heading, offset, target)) {
        return false;
    }
    const CombatGrids* grids = battleGrids.Get();
    if (grids == nullptr || !grids->Exists()) {
        return false;
    }
    const engine::Vector3 eyes{viewer.position.x, viewer.position.y + eyeHeight, viewer.position.z};
    const engine::Vector3 targetEyes{target.position.x, target.position.y + eye_height_at(target), target.position.z};
    if (opacity == nullptr) {
        return WalkSightLine(grids->cells, eyes, targetEyes, true).clear;
    }
    return has_line_of_sight(grids->cells, eyes, targetEyes, *opacity);
}

bool sees(const battle::soldier& viewer, const battle::soldier& target, std::int32_t* opacity) {
    const battle::scenario* battle = battle::scenario_instance;
    if (battle != nullptr && battle->freeze != 0) {
        return false;
    }
    if (!viewer.is_vehicle()) {
        return looks_at(viewer, target, viewer.heading, eye_height_at(viewer), opacity);
    }
    // The crew look out for the vehicle; one look decides, as each member would look alike.
    if (viewer.next_in_group == nullptr) {
        return false;
    }
    return looks_at(viewer, target, viewer.heading, eye_height_at(viewer), opacity);
}

} // namespace

std::int32_t spotting_class_of_group(std::int32_t group) {
    const battle::full_group* owner = battle::group_at(group);
    if (owner == nullptr) {
        return battle::kNone;
    }
    return battle::group_spotting_class(owner->type_index);
}

bool within_engage_distance(const battle::soldier& viewer, const battle::soldier& target, float distance) {
    const std::int32_t viewerClass = spotting_class_of_group(viewer.identity.group_index);
    const std::int32_t targetClass = spotting_class_of_group(target.identity.group_index);
    return viewerClass >= 0 && targetClass >= 0 && within_close_range(viewerClass, targetClass, distance);
}

bool view_test(battle::soldier& viewer, const battle::soldier& target) {
    return looks_at(viewer, target, viewer.heading, eye_height_at(viewer), &viewer.line_obscuration);
}

bool crew_view_test(battle::soldier& viewer, const battle::soldier& target, float heading, float eyeHeight) {
    return looks_at(viewer, target, heading, eyeHeight, &viewer.line_obscuration);
}

bool can_see(battle::soldier& viewer, const battle::soldier& target) {
    return sees(viewer, target, &viewer.line_obscuration);
}

bool can_see_for_display(const battle::soldier& viewer, const battle::soldier& target) {
    return sees(viewer, target, nullptr);
}

} // namespace combat
