#pragma once

#include "battle/BattleLimits.h"
#include "util/StateHash.h"

#include <cstdint>
#include <map>

namespace battle {
class full_group;
}

namespace RVI {

// A bundle of one or two of a player's groups that plans their deployment and orders them in battle.
class CTaskForce {
public:
    CTaskForce() = default;
    virtual ~CTaskForce() = default;
    CTaskForce(const CTaskForce&) = delete;
    CTaskForce& operator=(const CTaskForce&) = delete;

    virtual void Update() {}
    virtual void Init(std::int32_t id, std::int32_t goal, std::int32_t playerSlot, battle::Side side) {
        id_ = id;
        initialGoal_ = goal;
        playerSlot_ = playerSlot;
        side_ = side;
    }
    virtual void Plan() {}

    void AddGroup(battle::GroupIndex group) { members_[group] = nullptr; }
    bool HasGroup(battle::GroupIndex group) const { return members_.contains(group); }
    void CheckMembersReady() {}
    void RequestAction() {}
    void SendToGroup(battle::GroupIndex /*group*/) {}
    void SetStatusInput(std::int32_t input) { statusInput_ = input; }

    std::int32_t GetId() const { return id_; }
    std::int32_t GetInitialGoal() const { return initialGoal_; }
    bool IsClaimed() const { return claimed_ != 0; }
    void SetClaimed() { claimed_ = 1; }
    const std::map<battle::GroupIndex, battle::full_group*>& Members() const { return members_; }
    void AddToStateHash(QN_Util::StateHasher& hasher) const {
        hasher.AddInt32(id_);
        hasher.AddInt32(statusInput_);
    }

private:
    std::map<battle::GroupIndex, battle::full_group*> members_;
    std::int32_t id_ = 0;
    std::int32_t initialGoal_ = 0;
    std::int32_t playerSlot_ = battle::kNone;
    battle::Side side_ = battle::kNone;
    std::int32_t statusInput_ = 0;
    std::uint8_t claimed_ = 0;
};

class CInfantryTF : public CTaskForce {};
class CTankTF : public CTaskForce {};
class CIndirectFireTF : public CTaskForce {};
class CCommanderTF : public CTaskForce {
public:
    void SetCommandedTaskForce(std::int32_t id) { commanded_ = id; }

private:
    std::int32_t commanded_ = battle::kNone;
};

} // namespace RVI
