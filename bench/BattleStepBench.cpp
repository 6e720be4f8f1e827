// One step of a battle with a full soldier table: Hill 108 Large with each side's force list bought again until no
// more soldiers fit, 280 of them, played from the data set's order file for Hill 108 Large until its orders are out,
// with a barrage and a line strike called just before the timing so that their impacts fall in it, then stepped on;
// every soldier and group thinks. BM_BattleStep times the shell's update, the simulation's step (goal: a median of at
// most 0.35 ms on one core, 1 % of the 35 ms step); BM_BattleStepWithDigest the whole step of the game's loop, the
// lock-step manager's update with its battle-state digest included; BM_GroupPass one pass of every group's thinking,
// which the step runs once a second. Each repetition is one step or pass, so that the aggregates are those of single
// ones: the median and the 99th percentile are the figures to read.
// BM_BattleStepComputerAgainstComputer then has both sides played by task forces, two groups each, woken at once, every
// group ready whenever asked, and each side's oldest pending order posted once per step as the computer player posts
// them; it times the simulation's step with every task force's update (goal: the same 0.35 ms).
#include "ai/TaskForceOwner.h"
#include "ai/TaskForces.h"
#include "battle/BattleTables.h"
#include "battle/BattleThinking.h"
#include "battle/ForceManagers.h"
#include "battle/FullGroup.h"
#include "battle/Scenario.h"
#include "net/NetManager.h"
#include "net/Order.h"
#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/ScriptedBattle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kBattle = "Hill 108 Large";
// Enough copies of the force lists to fill the table whatever the groups' sizes; the set-up stops at a full table.
constexpr int kForceCopies = 4;
// Steps before the timing: the start, and the orders of the file carried out.
constexpr std::int32_t kWarmSteps = 400;
// Support calls of both players shortly before the timing, at points among the forces.
constexpr std::int32_t kSupportStep = kWarmSteps - 40;
const battlerun::ScriptedOrder kSupportCalls[] = {
    {kSupportStep, 0, battlerun::OrderVerb::Support, 0, {}, -1, 190.0f, 260.0f, false, 0},
    {kSupportStep, 1, battlerun::OrderVerb::Support, 1, {}, -1, 170.0f, 120.0f, false, 0},
};

// Each slot buys its side's list as often as it takes to fill the soldier table.
class FullTable : public battle::ForceManagers {
public:
    std::vector<battle::BoughtGroups> bought_groups(std::int32_t slot) override {
        std::vector<battle::BoughtGroups> bought = ForceManagers::bought_groups(slot);
        for (battle::BoughtGroups& entry : bought) {
            entry.count *= kForceCopies;
        }
        return bought;
    }
};

struct FullBattle {
    FullBattle() {
        battle::forceManagers.Install(table);
        if (!game.Start(TAVO_DATA_DIR, message) ||
            !battlerun::ReadOrderScript(std::string(TAVO_DATA_DIR) + "/orders/hill 108 large.txt", script, message)) {
            return;
        }
        script.orders.insert(script.orders.end(), std::begin(kSupportCalls), std::end(kSupportCalls));
        battlerun::ScriptedBattle run(script, {kWarmSteps, kWarmSteps, 1}, [](const std::string&) {});
        run.SeedGenerators();
        if (!game.CreateBattle(kBattle, message)) {
            return;
        }
        run.Begin(*QN_Net::TheNetManager);
        game.FinishStep();
        while (!run.Done()) {
            game.Step();
        }
        run.End();
        soldiers = battle::scenario_instance->soldier_count;
    }
    ~FullBattle() { battle::forceManagers.Remove(table); }

    FullTable table;
    battlerun::HeadlessGame game;
    battlerun::OrderScript script;
    std::string message;
    std::int32_t soldiers = 0;
};

FullBattle& Battle() {
    static FullBattle battle;
    return battle;
}

// One side's groups and task forces, standing in for its computer player.
class BenchSide : public RVI::TaskForceOwner {
public:
    std::int32_t GetDefensive() const override { return 0; }
    bool HasBasePoint() const override { return false; }
    engine::Vector3 GetBasePoint() const override { return {}; }
    engine::Vector3 GetEnemyDirection() const override { return {}; }
    std::int32_t QueueOrder(QN_Util::RefPtr<QN_Net::Order> order) override {
        pending.push_back(order);
        return static_cast<std::int32_t>(pending.size());
    }
    std::int32_t IsGroupReady(battle::GroupIndex group) const override { return groups.contains(group) ? 1 : -1; }
    RVI::CTaskForce* FindTaskForce(std::int32_t id) const override {
        for (const auto& taskForce : taskForces) {
            if (taskForce->GetId() == id) {
                return taskForce.get();
            }
        }
        return nullptr;
    }
    void ClaimTaskForce(RVI::CCommanderTF& /*commander*/) override {}
    void RequestHelp(std::int32_t /*callerId*/, battle::GroupIndex /*group*/) override {}
    bool IsEnemyWeakened() const override { return false; }
    std::map<battle::GroupIndex, battle::full_group*> CopyGroups() const override { return groups; }

    void Build(battle::Side side) {
        for (battle::GroupIndex index = 0; index < battle::kMaxGroups; ++index) {
            battle::full_group* group = battle::group_at(index);
            if (group != nullptr && group->side == side) {
                groups.emplace(index, group);
            }
        }
        for (auto member = groups.begin(); member != groups.end();) {
            auto& taskForce = taskForces.emplace_back(std::make_unique<RVI::CInfantryTF>());
            for (int k = 0; k < 2 && member != groups.end(); ++k, ++member) {
                taskForce->AddGroup(member->first);
            }
            taskForce->Init(static_cast<std::int32_t>(taskForces.size()), 1, side, side);
            taskForce->SetStatusInput(RVI::CTaskForce::kWake);
            taskForce->CheckMembersReady();
        }
    }
    void Update() {
        for (const auto& taskForce : taskForces) {
            taskForce->Update();
        }
        if (!pending.empty()) {
            pending.front()->turn = QN_Net::TheNetManager->nextFrameTurn;
            QN_Net::TheNetManager->EnqueueEvent(pending.front().Get());
            pending.pop_front();
        }
    }

    std::map<battle::GroupIndex, battle::full_group*> groups;
    std::vector<std::unique_ptr<RVI::CTaskForce>> taskForces;
    std::deque<QN_Util::RefPtr<QN_Net::Order>> pending;
};

class BenchPlayers : public RVI::TaskForcePlayers {
public:
    RVI::TaskForceOwner* GetTaskForceOwner(std::int32_t slot) override {
        return slot == 0 || slot == 1 ? &sides[static_cast<std::size_t>(slot)] : nullptr;
    }
    std::vector<RVI::TaskForceOwner*> GetEnemyTaskForceOwners(battle::Side side) override {
        return {&sides[side == 0 ? 1U : 0U]};
    }
    std::array<BenchSide, 2> sides;
};

double Percentile99(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

void BM_BattleStep(benchmark::State& state) {
    FullBattle& battle = Battle();
    if (!battle.message.empty()) {
        state.SkipWithError(battle.message.c_str());
        return;
    }
    for (auto _ : state) {
        battle.game.UpdateShell();
        state.PauseTiming();
        battle.game.FinishStep();
        state.ResumeTiming();
    }
    state.counters["soldiers"] = battle.soldiers;
}

void BM_BattleStepWithDigest(benchmark::State& state) {
    FullBattle& battle = Battle();
    if (!battle.message.empty()) {
        state.SkipWithError(battle.message.c_str());
        return;
    }
    for (auto _ : state) {
        battle.game.Step();
    }
    state.counters["soldiers"] = battle.soldiers;
}

void BM_BattleStepComputerAgainstComputer(benchmark::State& state) {
    FullBattle& battle = Battle();
    if (!battle.message.empty()) {
        state.SkipWithError(battle.message.c_str());
        return;
    }
    BenchPlayers players;
    RVI::taskForcePlayers.Install(players);
    players.sides[0].Build(0);
    players.sides[1].Build(1);
    for (auto _ : state) {
        battle.game.UpdateShell();
        for (BenchSide& side : players.sides) {
            side.Update();
        }
        state.PauseTiming();
        battle.game.FinishStep();
        state.ResumeTiming();
    }
    RVI::taskForcePlayers.Remove(players);
    state.counters["soldiers"] = battle.soldiers;
    state.counters["task forces"] =
        static_cast<double>(players.sides[0].taskForces.size() + players.sides[1].taskForces.size());
}

void BM_GroupPass(benchmark::State& state) {
    FullBattle& battle = Battle();
    if (!battle.message.empty()) {
        state.SkipWithError(battle.message.c_str());
        return;
    }
    for (auto _ : state) {
        for (int index = 0; index < battle::table_marks.groups; ++index) {
            if (battle::full_group* group = battle::group_at(index); group != nullptr) {
                battle::thinking().think_group(*group);
            }
        }
    }
    state.counters["groups"] = battle::table_marks.groups;
}

void SingleSteps(benchmark::internal::Benchmark* benchmark) {
    benchmark->Iterations(1)
        ->Repetitions(2000)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("p99", Percentile99)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
BENCHMARK(BM_BattleStep)->Apply(SingleSteps);
BENCHMARK(BM_BattleStepWithDigest)->Apply(SingleSteps);
BENCHMARK(BM_BattleStepComputerAgainstComputer)->Apply(SingleSteps);
BENCHMARK(BM_GroupPass)->Apply(SingleSteps);

} // namespace

BENCHMARK_MAIN();
