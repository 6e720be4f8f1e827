#pragma once

#include "battle/SelectList.h"
#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

namespace shell {
// A group and a soldier of the battle state; the camera only hands them on.
struct Group;
struct Soldier;
} // namespace shell

// What the following camera reads of the battle's groups and soldiers. This base class answers as without a battle:
// no group, no soldier, no selection, so the camera follows nobody; the game installs the battle's own
// (BattleFollowTargets.h).
class CameraFollowTargets {
public:
    // The part of a group's current order the camera looks along.
    struct Order {
        std::int32_t kind = -1;
        std::int32_t firstValue = 0;
        engine::Vector3 firstPoint{0.0f, 0.0f, 0.0f};
    };

    virtual ~CameraFollowTargets() = default;

    // Null for an index that names none.
    virtual shell::Group* GroupObject(QN_AI::GroupIndex /*group*/) { return nullptr; }
    virtual shell::Soldier* SoldierObject(QN_AI::SoldierIndex /*soldier*/) { return nullptr; }
    // The primary group of the current selection.
    virtual QN_AI::GroupIndex SelectedPrimaryGroup() const { return QN_AI::SelectList::kNoGroup; }

    virtual QN_AI::SoldierIndex FirstLivingSoldier(QN_AI::GroupIndex /*group*/) const {
        return QN_AI::SelectList::kNoSoldier;
    }
    // Recomputes the group's centre; false when there is no such group.
    virtual bool UpdateGroupCentre(QN_AI::GroupIndex /*group*/, engine::Vector3& /*centre*/) { return false; }
    // False when the order cannot be obtained.
    virtual bool CurrentOrder(QN_AI::GroupIndex /*group*/, Order& /*order*/) const { return false; }

    virtual engine::Vector3 SoldierPosition(QN_AI::SoldierIndex /*soldier*/) const { return {0.0f, 0.0f, 0.0f}; }
    // Radians, in the camera's yaw convention.
    virtual float SoldierHeading(QN_AI::SoldierIndex /*soldier*/) const { return 0.0f; }
    // 0 for a soldier on foot.
    virtual std::int32_t VehicleKind(QN_AI::SoldierIndex /*soldier*/) const { return 0; }
    virtual bool RidesInVehicle(QN_AI::SoldierIndex /*soldier*/) const { return false; }
    // The first of the soldier's team mates, in member-chain order from the team's first member, whose vehicle
    // kind is 1, 2 or 3; none when there is no such mate.
    virtual QN_AI::SoldierIndex CarryingVehicle(QN_AI::SoldierIndex /*soldier*/) const {
        return QN_AI::SelectList::kNoSoldier;
    }
    // The forward direction of the soldier's current model.
    virtual engine::Vector3 ModelForward(QN_AI::SoldierIndex /*soldier*/) const { return {0.0f, 0.0f, -1.0f}; }
};

inline QN_Util::Installed<CameraFollowTargets> cameraFollowTargets;

// The installed targets, or the base class's answer that there are none.
CameraFollowTargets& FollowTargets();
