#pragma once

#include "ai/FiniteStateMachine.h"
#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "util/GameTimer.h"
#include "util/RefPtr.h"

#include <cstdint>
#include <map>
#include <memory>

namespace battle {
class full_group;
}

namespace QN_Net {
class Order;
}

namespace QN_Util {
class StateHasher;
}

namespace RVI {

class COwnershipMap;
class TaskForceOwner;

// One or two of a player's groups that the computer thinks for as one: it places them for the deployment, then,
// for a computer player only, chooses targets and gives them ordinary orders through its player. Three level-input
// machines drive it: the status (4 built, 1 woken, 2 running, 3 released), the goal (which action it performs)
// and the timing (2 idle, 1 action due). Every timer runs on the game clock.
class CTaskForce {
public:
    static constexpr std::int32_t kBuilt = 4;
    static constexpr std::int32_t kWoken = 1;
    static constexpr std::int32_t kRunning = 2;
    static constexpr std::int32_t kReleased = 3;
    static constexpr std::int32_t kWake = 5;
    static constexpr std::int32_t kActivate = 6;
    static constexpr std::int32_t kRelease = 7;

    static constexpr std::int32_t kActionDue = 1;
    static constexpr std::int32_t kIdle = 2;
    static constexpr std::int32_t kRequestAction = 3;
    static constexpr std::int32_t kActed = 4;

    // Goal inputs: back to seeking, to attacking, to holding, closing up (no state takes it), to a target cell.
    static constexpr std::int32_t kToSeek = 6;
    static constexpr std::int32_t kToAttack = 7;
    static constexpr std::int32_t kToHold = 8;
    static constexpr std::int32_t kCloseUp = 9;
    static constexpr std::int32_t kToCell = 10;

    static constexpr std::uint32_t kActionIntervalMs = 10000;
    static constexpr std::uint32_t kReplanMs = 10000;
    static constexpr std::uint32_t kIdleActionMs = 120000;
    static constexpr std::uint32_t kCellSearchAgeMs = 600000;

    CTaskForce();
    virtual ~CTaskForce();
    CTaskForce(const CTaskForce&) = delete;
    CTaskForce& operator=(const CTaskForce&) = delete;

    virtual void Update();
    // Stores who owns it, builds the machines and draws the first think delay.
    virtual void Init(std::int32_t id, std::int32_t goal, std::int32_t playerSlot, battle::Side side);
    virtual void Release();
    virtual void OnActivate() {}
    // Places the members for the deployment; the base has no planner.
    virtual void Plan() {}

    // A group of class 14, 15, 16 or 20 among the members turns the task force to attacking.
    void AddGroup(battle::GroupIndex group);
    bool HasGroup(battle::GroupIndex group) const { return members.contains(group); }
    void StepStateMachines();
    void Replan();
    // Runs the current goal's action when one is due, at most once in ten seconds.
    void Act();
    void RequestAction();
    void CheckMembersReady();
    void SendToGroup(battle::GroupIndex group);
    engine::Vector3 RefreshPosition();

    // The actions a goal selects, and the checks of the ten-second replan.
    void ChooseTargetGroup();
    void ChoosePriorityTargetGroup();
    void AdvanceOrDefend();
    void AttackGroup();
    void ApproachTargetGroup();
    void MoveToTargetCell();
    void MoveOrDefend();
    void SeekObjective();
    void RallyOnDamagedGroup();
    void CallForHelp();
    // The first member worth more than nothing; -1 when none is.
    battle::GroupIndex FirstLiveMemberGroup() const;

    // The deployment planners (the own cell nearest the enemy is their reference; without one they place only
    // what needs none).
    void PlanAttackDeployment();
    void PlanDefenceDeployment();

    void SetStatusInput(std::int32_t input) { statusInput = input; }
    std::int32_t GetId() const { return id; }
    std::int32_t GetInitialGoal() const { return initialGoal; }
    bool IsClaimed() const { return claimed != 0; }
    void SetClaimed() { claimed = 1; }

    virtual void AddToStateHash(QN_Util::StateHasher& hasher) const;

    battle::GroupIndex targetGroup = battle::kNone;
    battle::GroupIndex approachGroup = battle::kNone;
    engine::Vector3 position{0.0f, 0.0f, 0.0f};
    std::unique_ptr<FiniteStateMachine> statusMachine;
    std::int32_t statusInitial = kBuilt;
    std::int32_t status = 0;
    std::int32_t statusInput = 0;
    std::unique_ptr<FiniteStateMachine> goalMachine;
    std::int32_t initialGoal = 0;
    std::int32_t goal = 0;
    std::int32_t goalInput = 0;
    std::unique_ptr<FiniteStateMachine> timingMachine;
    std::int32_t timingInitial = kIdle;
    std::int32_t timing = 0;
    std::int32_t timingInput = 0;
    std::int32_t id = 0;
    battle::Side side = battle::kNone;
    std::int32_t playerSlot = battle::kNone;
    std::uint8_t claimed = 0;
    float targetColumn = 0.0f;
    float targetRow = 0.0f;
    std::uint8_t built = 0;
    QN_Util::GameTimer lastActionTimer{0};
    QN_Util::GameTimer actionIntervalTimer{0};
    QN_Util::GameTimer replanTimer{0};
    QN_Util::GameTimer thinkTimer{0};
    QN_Util::GameTimer ageTimer{0};
    std::int32_t thinkDelay = 0;
    std::int32_t targetCell = battle::kNone;
    std::map<battle::GroupIndex, battle::full_group*> members;

protected:
    // The actions of goals 1 to 5.
    virtual void SeekAction() { SeekObjective(); }
    virtual void AttackAction() { AttackGroup(); }
    virtual void HoldAction() { MoveOrDefend(); }
    virtual void ApproachAction() { ApproachTargetGroup(); }
    virtual void CellAction() { MoveToTargetCell(); }

    // The attack planner while the player's groups are worth at least the enemy's, the defence planner otherwise.
    void PlanByDefensiveFlag();
    // Null when the player manager knows no player of the slot.
    TaskForceOwner* Owner() const;
    // The map manager's map; null without one.
    static COwnershipMap* StrategicMap();
    // Handed to the player, which sends one pending order per update.
    void Queue(QN_Net::Order* order) const;
    // The player its orders name (see TaskForcePlayers::OrderOrigin).
    std::int32_t OrderOrigin() const;
    // The group's centre as the owner may see it (see GroupCentre).
    engine::Vector3 CentreOf(battle::full_group& group) const;
    // A think delay of 0 to 99920 ms, drawn for the owner.
    std::int32_t DrawDelay() const;
    void MarchOrDefend(battle::GroupIndex member, battle::GroupIndex target, engine::Vector3& point) const;
    // The nearest active group among the enemy's considered ones; ties keep the first in slot and index order.
    void ChooseNearestGroup(bool (*considered)(const battle::full_group& group));

private:
    // False for a goal outside 1 to 5.
    bool RunGoalAction();
};

// The timers' test: the game clock's elapsed time, unsigned, strictly above `ms`.
bool TimerAbove(const QN_Util::GameTimer& timer, std::uint32_t ms);

} // namespace RVI
