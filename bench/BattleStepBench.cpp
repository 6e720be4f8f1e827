// One step of a battle with a full soldier table: Hill 108 Large with each side's force list bought again until no
// more soldiers fit, 280 of them, played from the data set's order file for Hill 108 Large until its orders are out,
// with a barrage and a line strike called just before the timing so that their impacts fall in it, then stepped on;
// every soldier and group thinks. BM_BattleStep times the shell's update, the simulation's step (goal: a median of at
// most 0.35 ms on one core, 1 % of the 35 ms step); BM_BattleStepWithDigest the whole step of the game's loop, the
// lock-step manager's update with its battle-state digest included; BM_GroupPass one pass of every group's thinking,
// which the step runs once a second. Each repetition is one step or pass, so that the aggregates are those of single
// ones: the median and the 99th percentile are the figures to read.
#include "battle/BattleTables.h"
#include "battle/BattleThinking.h"
#include "battle/ForceManagers.h"
#include "battle/Scenario.h"
#include "net/NetManager.h"
#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/ScriptedBattle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <iterator>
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
BENCHMARK(BM_GroupPass)->Apply(SingleSteps);

} // namespace

BENCHMARK_MAIN();
