/*
 * Runs computer-player task forces against made-up battle data, with fake owners in place of real
 * players. The fixture installs its own clock and two fake owners in the program's globals and
 * writes groups into the global battle tables. A test adds groups, builds a task force from their
 * indices, moves the clock, and reads back the orders and help calls the owner collected. The
 * fixture owns groups and task forces, while the tables and owners hold only bare pointers or
 * indices, so ResetBattle has to clear them together.
 */
#pragma once

#include "ai/MapManager.h"
#include "ai/TaskForceOwner.h"
#include "ai/TaskForces.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "gamedata/TypeTables.h"
#include "net/Order.h"

#include "tests/ai/MapFixture.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <map>
#include <memory>
#include <vector>

namespace aitest {

// A player slot as task forces see it: it keeps the orders they hand it and answers from its fields.
class FakeOwner : public RVI::TaskForceOwner {
public:
    std::int32_t GetDefensive() const override { return defensive; }
    bool HasBasePoint() const override { return true; }
    engine::Vector3 GetBasePoint() const override { return basePoint; }
    engine::Vector3 GetEnemyDirection() const override { return enemyDirection; }
    std::int32_t QueueOrder(QN_Util::RefPtr<QN_Net::Order> order) override {
        orders.push_back(order);
        // The answer is the number of orders kept so far, so the first order gives 1 and an
        // accepted order never gives 0.
        return static_cast<std::int32_t>(orders.size());
    }
    std::int32_t IsGroupReady(battle::GroupIndex group) const override {
        const auto found = ready.find(group);
        // A group the test gave no readiness answers -1, which keeps it apart from a stored 0.
        return found != ready.end() ? found->second : -1;
    }
    RVI::CTaskForce* FindTaskForce(std::int32_t id) const override {
        for (RVI::CTaskForce* taskForce : taskForces) {
            if (taskForce->GetId() == id) {
                return taskForce;
            }
        }
        return nullptr;
    }
    void ClaimTaskForce(RVI::CCommanderTF& commander) override {
        for (RVI::CTaskForce* taskForce : taskForces) {
            // Commanders are passed over, so a commander never claims itself or another one. The
            // first free task force in building order is marked and its id handed on; with none
            // free, the commander is left as it was.
            if (dynamic_cast<RVI::CCommanderTF*>(taskForce) == nullptr && !taskForce->IsClaimed()) {
                taskForce->SetClaimed();
                commander.SetCommandedTaskForce(taskForce->GetId());
                return;
            }
        }
    }
    void RequestHelp(std::int32_t callerId, battle::GroupIndex group) override {
        helpCalls.push_back({callerId, group});
    }
    bool IsEnemyWeakened() const override { return weakened; }
    bool PlaysPrivately() const override { return privately; }
    // A private owner answers every draw with `ownDraw`.
    std::int32_t DrawForPlay() override {
        if (!privately) {
            return RVI::TaskForceOwner::DrawForPlay();
        }
        ++ownDraws;
        return ownDraw;
    }
    std::map<battle::GroupIndex, battle::full_group*> CopyGroups() const override {
        std::map<battle::GroupIndex, battle::full_group*> copy;
        for (const battle::GroupIndex group : groups) {
            // Groups are looked up at each call, so the copy has the pointers the battle table
            // holds at that moment. An index listed twice still gives one entry.
            copy.emplace(group, battle::group_at(group));
        }
        return copy;
    }

    struct Help {
        std::int32_t caller;
        battle::GroupIndex group;
    };

    std::int32_t defensive = 0;
    engine::Vector3 basePoint{0.0f, 0.0f, 0.0f};
    engine::Vector3 enemyDirection{0.0f, 0.0f, 0.0f};
    bool weakened = false;
    bool privately = false;
    std::int32_t ownDraw = 0;
    int ownDraws = 0;
    std::map<battle::GroupIndex, std::int32_t> ready;
    std::vector<battle::GroupIndex> groups;
    std::vector<RVI::CTaskForce*> taskForces;
    std::vector<QN_Util::RefPtr<QN_Net::Order>> orders;
    std::vector<Help> helpCalls;
};

// Two slots: slot 0 plays side 0, slot 1 side 1.
class FakePlayers : public RVI::TaskForcePlayers {
public:
    RVI::TaskForceOwner* GetTaskForceOwner(std::int32_t slot) override {
        return slot >= 0 && slot < 2 ? &owners[static_cast<std::size_t>(slot)] : nullptr;
    }
    std::vector<RVI::TaskForceOwner*> GetEnemyTaskForceOwners(battle::Side side) override {
        return {&owners[side == 0 ? 1U : 0U]};
    }
    bool OrdersSlot(std::int32_t slot) const override {
        return slot >= 0 && slot < 2 && ordered[static_cast<std::size_t>(slot)];
    }
    std::int32_t OrderOrigin(std::int32_t slot, battle::Side side) const override {
        // Without roles the origin is simply the side, and the slot plays no part.
        return roles != nullptr ? roles->OrderOrigin(slot, side) : side;
    }
    std::array<FakeOwner, 2> owners;
    // Which slots this machine orders.
    std::array<bool, 2> ordered{true, true};
    // The players whose roles decide what the task forces' orders name; none: single play.
    const RVI::TaskForcePlayers* roles = nullptr;
};

// Written in tests as a short list: {0, 1, 15, 0.0f, 0.0f} is group 0 of side 1 with class 15 at
// the origin. Leaving out permille means full strength.
struct SampleGroup {
    battle::GroupIndex index;
    battle::Side side;
    std::int32_t groupClass;
    float x;
    float z;
    std::int32_t permille = 1000;
};

// The engine started (distances are its own), a game clock moved by hand, two fake players, and battle groups
// whose type gives each its class. Group g has type g.
class TaskForceTest : public enginetest::StartedEngineTest {
protected:
    static constexpr std::int32_t kFullValue = 100;

    TaskForceTest() : clockInstalled_(QN_Util::gameClock, clock_), playersInstalled_(RVI::taskForcePlayers, players_) {}
    ~TaskForceTest() override {
        // The battle tables and the map manager belong to the program and outlive the test, so
        // both are reset here before the next test uses them.
        ResetBattle();
        RVI::theMapManager->Init();
    }

    // No groups, task forces or orders.
    void ResetBattle() {
        taskForces_.clear();
        for (const auto& group : groups_) {
            // The table entry is cleared before groups_ frees the group, so the table is not left
            // pointing to freed memory.
            battle::group_table[static_cast<std::size_t>(group->group_index)] = nullptr;
            RV_GameSystem::Group_data_base.records[static_cast<std::size_t>(group->group_index)] = {};
        }
        groups_.clear();
        RV_GameSystem::Group_data_base.count = 0;
        // New owners drop the pointers to the task forces just destroyed, along with the orders,
        // readiness and flags a test set. The clock, `ordered` and `roles` keep their values.
        players_.owners = {};
    }

    battle::full_group& AddBattleGroup(const SampleGroup& sample) {
        auto& made = groups_.emplace_back(std::make_unique<battle::full_group>());
        made->group_index = sample.index;
        made->side = sample.side;
        made->type_index = sample.index;
        made->centre = {sample.x, 0.0f, sample.z};
        made->base_strength_points = kFullValue;
        // Whole-number arithmetic, multiplied before dividing: permille 750 gives 100 * 750 / 1000
        // = 75, while dividing first would give 0.
        made->strength_points = kFullValue * sample.permille / 1000;
        made->strength_permille = sample.permille;
        RV_GameSystem::Group_data_base
            .records[static_cast<std::size_t>(sample.index)][battle::group_type_slot::kGroupClass] = sample.groupClass;
        // The count is one past the highest index, not the number of groups: groups 0 and 10 give
        // 11.
        RV_GameSystem::Group_data_base.count = std::max(RV_GameSystem::Group_data_base.count, sample.index + 1);
        battle::group_table[static_cast<std::size_t>(sample.index)] = made.get();
        // The side indexes the two owners, so it must be 0 or 1.
        players_.owners[static_cast<std::size_t>(sample.side)].groups.push_back(sample.index);
        return *made;
    }

    // Built as the player builds it: members first, then Init with goal 1.
    template <class Kind = RVI::CInfantryTF>
    Kind& NewTaskForce(const std::vector<battle::GroupIndex>& members, battle::Side side = 1, std::int32_t goal = 1) {
        auto made = std::make_unique<Kind>();
        Kind& taskForce = *made;
        for (const battle::GroupIndex member : members) {
            taskForce.AddGroup(member);
        }
        // Ids count from 1 in building order and start again after ResetBattle. The side is passed
        // twice because a slot and the side it plays have the same number here.
        taskForce.Init(static_cast<std::int32_t>(taskForces_.size()) + 1, goal, side, side);
        // The owner learns of the task force only after Init, so a lookup by id finds it with its
        // id already set.
        players_.owners[static_cast<std::size_t>(side)].taskForces.push_back(&taskForce);
        taskForces_.push_back(std::move(made));
        return taskForce;
    }

    // The program's map manager with a new map of size x size cells.
    static RVI::COwnershipMap& FreshMap(std::int32_t size) {
        RVI::theMapManager->Init();
        RVI::COwnershipMap& map = *RVI::theMapManager->GetMap();
        map.SetDimensions(size, size);
        map.Build();
        return map;
    }

    FakeOwner& Owner(battle::Side side) { return players_.owners[static_cast<std::size_t>(side)]; }

    // Declaration order matters: the clock and the players stand before the installs that refer to
    // them, so they are built first and destroyed last.
    ManualClock clock_;
    FakePlayers players_;
    QN_Util::ScopedInstall<decltype(QN_Util::gameClock)> clockInstalled_;
    QN_Util::ScopedInstall<decltype(RVI::taskForcePlayers)> playersInstalled_;
    std::vector<std::unique_ptr<battle::full_group>> groups_;
    std::vector<std::unique_ptr<RVI::CTaskForce>> taskForces_;
};

} // namespace aitest
