#pragma once

#include "battleview/CameraFollowTargets.h"

// The follow targets of a running battle: its groups and soldiers, looked up in the battle's tables at each call,
// and the current selection. It only reads: a group's centre is worked out afresh, never stored, and a group without
// an order keeps none (the battle plans its orders itself).
class BattleFollowTargets : public CameraFollowTargets {
public:
    shell::Group* GroupObject(QN_AI::GroupIndex group) override;
    shell::Soldier* SoldierObject(QN_AI::SoldierIndex soldier) override;
    QN_AI::GroupIndex SelectedPrimaryGroup() const override;
    QN_AI::SoldierIndex FirstLivingSoldier(QN_AI::GroupIndex group) const override;
    bool UpdateGroupCentre(QN_AI::GroupIndex group, engine::Vector3& centre) override;
    bool CurrentOrder(QN_AI::GroupIndex group, Order& order) const override;
    engine::Vector3 SoldierPosition(QN_AI::SoldierIndex soldier) const override;
    float SoldierHeading(QN_AI::SoldierIndex soldier) const override;
    std::int32_t VehicleKind(QN_AI::SoldierIndex soldier) const override;
    bool RidesInVehicle(QN_AI::SoldierIndex soldier) const override;
    QN_AI::SoldierIndex CarryingVehicle(QN_AI::SoldierIndex soldier) const override;
    engine::Vector3 ModelForward(QN_AI::SoldierIndex soldier) const override;
};
