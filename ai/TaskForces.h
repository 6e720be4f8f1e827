#pragma once

#include "ai/TaskForce.h"

namespace RVI {

// Up to two infantry groups.
class CInfantryTF : public CTaskForce {
public:
    void Plan() override { PlanByDefensiveFlag(); }
};

// One vehicle or gun group, with an infantry group when one is left; it advances on its target rather than fires.
class CTankTF : public CTaskForce {
public:
    void Plan() override { PlanByDefensiveFlag(); }

protected:
    void AttackAction() override { AdvanceOrDefend(); }
};

// A command group that follows the first task force it can claim.
class CCommanderTF : public CTaskForce {
public:
    void Plan() override { PlanByDefensiveFlag(); }
    void AddToStateHash(QN_Util::StateHasher& hasher) const override;

    void FollowCommanded();
    void AcquireCommandedTaskForce();
    void SetCommandedTaskForce(std::int32_t taskForceId) { commandedTaskForce = taskForceId; }
    std::int32_t GetCommandedTaskForce() const { return commandedTaskForce; }

    // The id of the task force it follows, -1 until it has claimed one.
    std::int32_t commandedTaskForce = battle::kNone;

protected:
    void SeekAction() override { FollowCommanded(); }
    void AttackAction() override { FollowCommanded(); }
    void HoldAction() override { FollowCommanded(); }
    void ApproachAction() override { FollowCommanded(); }
};

// Up to two groups that fire at the enemy from afar, once two minutes have passed since they were woken.
class CIndirectFireTF : public CTaskForce {
public:
    static constexpr std::uint32_t kHoldFireMs = 120000;

    CIndirectFireTF();
    void Plan() override { PlanByDefensiveFlag(); }
    void OnActivate() override { fireTimer.Reset(); }
    void AddToStateHash(QN_Util::StateHasher& hasher) const override;

    void FireAtLocation();

    QN_Util::GameTimer fireTimer{0};

protected:
    void SeekAction() override { FireAtLocation(); }
    void AttackAction() override { FireAtLocation(); }
    void HoldAction() override { FireAtLocation(); }
    void ApproachAction() override { FireAtLocation(); }
};

} // namespace RVI
