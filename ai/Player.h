#pragma once

#include "ai/DrivenMachine.h"
#include "ai/TaskForceOwner.h"
#include "battle/records/BattleLimits.h"
#include "gamedata/GroupList.h"
#include "net/Order.h"
#include "util/GameTimer.h"
#include "util/Object.h"
#include "util/RefPtr.h"
#include "util/StateHash.h"
#include "util/String.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace battle {
class full_group;
}

namespace RVI {

class CTaskForce;
class CCommanderTF;

using battle::GroupIndex;
using battle::Side;

// One player slot of a battle, human or computer: the player's record (identity, force, what is still for sale,
// points), and the computer's machinery. At deployment every slot sorts its groups into task forces that plan where
// they deploy; a computer slot then wakes them when the battle starts and sends one of their orders per update.
class CPlayer : public QN_Util::Object, public TaskForceOwner {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "CPlayer"};

    // Machine states.
    static constexpr std::int32_t kWaiting = 1;
    static constexpr std::int32_t kFighting = 2;
    static constexpr std::int32_t kStopped = 3;
    static constexpr std::int32_t kIdle = 4;
    static constexpr std::int32_t kSettingUp = 5;
    // Machine inputs.
    static constexpr std::int32_t kStartInput = 6;
    static constexpr std::int32_t kWokenInput = 7;
    static constexpr std::int32_t kStopInput = 8;
    static constexpr std::int32_t kSetUpDoneInput = 9;
    static constexpr std::int32_t kSetUpInput = 10;

    static constexpr std::int32_t kPools = 6;
    static constexpr std::int32_t kMostForceGroups = 20;
    static constexpr std::uint32_t kWakeAfterMs = 3000;
    static constexpr std::uint32_t kOrderSpacingMs = 10;
    static constexpr std::uint32_t kFirstSupportAfterMs = 120000;
    static constexpr std::uint32_t kNextSupportAfterMs = 60000;

    CPlayer();
    ~CPlayer() override;
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    // The class registry's factory: an empty player, read from the stream.
    static QN_Util::Object* Create();

    void Init(std::int32_t slot);
    // Ends the computer's battle: task forces, machine and pending orders go. (Object::Release counts references.)
    void ReleasePlayer();

    // The battle, called by the player manager.
    void Update();
    void Start();
    std::int32_t GetForceValue() const;
    void ReportGroupReady(GroupIndex group);
    void RequestTaskForceActions();
    // The pending input of the machine, which stays until it is replaced.
    void GiveInput(std::int32_t input) { machine_.GiveInput(input); }

    // Services for the task forces.
    std::int32_t QueueOrder(QN_Util::RefPtr<QN_Net::Order> order) override;
    std::int32_t IsGroupReady(GroupIndex group) const override;
    void ClearGroupReady(GroupIndex group);
    CTaskForce* FindTaskForce(std::int32_t id) const override;
    void ClaimTaskForce(CCommanderTF& commander) override;
    void RequestHelp(std::int32_t callerId, GroupIndex group) override;
    bool IsEnemyWeakened() const override;
    std::map<GroupIndex, battle::full_group*> CopyGroups() const override { return groups_; }
    std::int32_t GetDefensive() const override { return defensive; }
    // False when the strategic map had no pair of opposing cells: base point and enemy direction are then (0, 0)
    // and the planners skip what needs the own cell.
    bool HasBasePoint() const override { return hasBasePoint; }
    engine::Vector3 GetBasePoint() const override { return {basePoint[0], 0.0f, basePoint[1]}; }
    engine::Vector3 GetEnemyDirection() const override { return {enemyDirection[0], 0.0f, enemyDirection[1]}; }
    bool PlaysPrivately() const override { return private_; }
    std::int32_t DrawForPlay() override;
    // From now on the player plays on this machine alone, drawing from a generator of its own started at `seed`.
    void PlayPrivately(std::uint32_t seed);

    // The record.
    std::int32_t GetSlot() const { return slot_; }
    const QN_Util::String& GetPlayerName() const { return name_; }
    void SetPlayerName(const QN_Util::String& name) { name_ = name; }
    Side GetSide() const { return side_; }
    void SetSide(Side side) { side_ = side; }
    std::int32_t GetNationality() const { return nationality_; }
    std::int32_t GetPoints() const { return points_; }
    void SetPoints(std::int32_t points) { points_ = points; }
    void AddPoints(std::int32_t points);
    void ComputeNationality();
    std::int32_t GetGroupValue() const;
    GroupList& GetForce() { return force_; }
    GroupList& GetAvailable() { return available_; }
    void AssignForce(const GroupList& list) { force_.Assign(list); }
    void AssignAvailable(const GroupList& list) { available_.Assign(list); }
    void AddForceGroups(const GroupList& list);
    void AddAvailableGroups(const GroupList& list) { available_.Merge(list); }
    void ClearGroupLists();
    void BuyForces();

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    // The computer's battle state: machine, inputs, maps, flags, pending orders, timers and task forces.
    void AddToStateHash(QN_Util::StateHasher& hasher) const;
    // The slot and side alone: what both machines of a network game know of a player.
    void AddRecordToStateHash(QN_Util::StateHasher& hasher) const;

    std::int32_t GetState() const { return machine_.GetState(); }
    std::int32_t GetInput() const { return machine_.GetInput(); }
    bool IsActive() const { return active_; }
    std::int32_t GetPendingOrderCount() const { return static_cast<std::int32_t>(pendingOrders_.size()); }
    const std::vector<std::unique_ptr<CTaskForce>>& GetTaskForces() const { return taskForces_; }
    std::int32_t GetSupportTarget() const { return targetGroup_; }
    std::size_t GetGroupCount() const { return groups_.size(); }

    // Read directly by the task forces.
    std::int32_t defensive = 0;
    float enemyDirection[2] = {0.0f, 0.0f};
    float basePoint[2] = {0.0f, 0.0f};
    bool hasBasePoint = false;

private:
    void BuildStateMachine();
    void StepStateMachine();
    void RunState();

    // The deployment set-up, in order.
    void SetUp();
    void CollectGroups();
    void SortIntoPools();
    void BuildTaskForces();
    void PlanTaskForces();
    void ComputeDefensiveFlag();
    void ComputeBasePoint();
    void ShuffleTaskForces();

    void WakeTaskForces();
    void SendPendingOrder();
    void ChooseSupportTarget();
    GroupIndex FindVehicleTarget() const;
    void CallSupport();

    std::int32_t slot_ = 0;
    Side side_ = battle::kNone;
    std::int32_t nationality_ = battle::kNone;
    QN_Util::String name_;
    std::map<GroupIndex, battle::full_group*> groups_;
    std::map<GroupIndex, std::int32_t> readyFlags_;
    QN_Util::GameTimer wakeTimer_{0};
    std::vector<std::unique_ptr<CTaskForce>> taskForces_;
    std::deque<QN_Util::RefPtr<QN_Net::Order>> pendingOrders_;
    QN_Util::GameTimer orderTimer_{0};
    std::array<std::map<GroupIndex, battle::full_group*>, kPools> pools_;
    DrivenMachine machine_;
    bool active_ = false;
    QN_Util::GameTimer supportTimer_{0};
    bool supportStarted_ = false;
    std::int32_t targetGroup_ = battle::kNone;
    GroupList force_;
    GroupList available_;
    std::int32_t points_ = 0;
    bool private_ = false;
    std::minstd_rand ownDraws_;
};

int RegisterClass_CPlayer();

// The pool (0-5) of a group class.
std::int32_t PoolOfGroupClass(std::int32_t groupClass);

} // namespace RVI
