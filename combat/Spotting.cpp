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

bool is_moving_action(std::int32_t action) {
    return action >= 20 && action <= 22;
}

float eye_height_at(const battle::soldier& member) {
    const auto posture = static_cast<std::size_t>(std::clamp(member.animation.posture, 0, 3));
    return member.eye_height[posture];
}

bool hidden_by_concealment(float distance, std::int32_t concealment) {
    return (distance > 200.0f && concealment >= 250) ||
           (distance > 100.0f && distance <= 200.0f && concealment >= 500) ||
           (distance > 25.0f && distance <= 100.0f && concealment >= 750);
}

bool outside_view(float heading, float yaw, const battle::soldier& target) {
    float off = std::fabs(heading - yaw);
    if (off > kPi) {
        off = kTwoPi - off;
    }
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

// The test of a viewer with the given heading and eye height; `opacity` null for the display form.
bool looks_at(const battle::soldier& viewer, const battle::soldier& target, float heading, float eyeHeight,
              std::int32_t* opacity) {
    const engine::Vector3 offset = engine::Vector3Sub(target.position, viewer.position);
    const float distance = engine::Vector3Length(offset);
    if (within_engage_distance(viewer, target, distance)) {
        return true;
    }
    // Concealment first: it needs no angle, and both tests only refuse.
    if (hidden_by_concealment(distance, target.concealment) ||
        outside_view(heading, QN_Util::VectorYaw(offset), target)) {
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
    if (viewerClass < 0 || targetClass < 0) {
        return false;
    }
    return distance <= kCloseRange[static_cast<std::size_t>(viewerClass)][static_cast<std::size_t>(targetClass)];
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
