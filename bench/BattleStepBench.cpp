// One step of a battle with a full soldier table: Hill 108 Large with 140 soldiers a side, played from the data set's
// order file for Hill 108 Large, then both sides sent onto each other, with a barrage and a line strike called just
// before the timing so that their impacts fall in it; the timed steps are in contact (fire, hits, casualties). Every
// soldier and group thinks. BM_BattleStep times the shell's update, the simulation's step (goal: a median of at most
// 0.35 ms on one core, 1 % of the 35 ms step); BM_BattleStepWithDigest the whole step of the game's loop with the
// lock-step manager's update, whose step listener takes the battle-state digest every step as a two-machine
// comparison does, and BM_BattleStepWithFrameDigest the same loop with the digest once a frame of turns, as the
// network's frame log takes it in the game; BM_StateDigest that digest alone, and BM_StateDigestShare each subsystem's
// share of it (network, battle, world, combat, opponent); BM_GroupPass one pass of every group's thinking, which the
// step runs once a second.
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "bench/FullBattle.h"
#include "net/NetManager.h"
#include "util/StateHash.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

benchbattle::FullBattle& Battle() {
    static benchbattle::FullBattle battle(benchbattle::OrdersContactAndSupport());
    return battle;
}

void BM_BattleStep(benchmark::State& state) {
    Battle().TimeSimulationSteps(state);
}

// The game's loop with the digest taken at every `interval`-th turn. The counter "digest ms" is the time the digest
// took in the step, so that its mean over the mean step less it is the digest's share of these very steps.
void TimeStepsWithDigest(benchmark::State& state, std::int64_t interval) {
    benchbattle::FullBattle& battle = Battle();
    if (!battle.Ready(state)) {
        return;
    }
    using Clock = std::chrono::steady_clock;
    QN_Net::NetManager& manager = *QN_Net::TheNetManager;
    std::uint64_t digest = 0;
    Clock::duration digesting{};
    manager.onStep = [&manager, &digest, &digesting, interval](std::int64_t turn) {
        if (turn % interval == 0) {
            const Clock::time_point start = Clock::now();
            digest = manager.ComputeStateHash();
            digesting += Clock::now() - start;
        }
    };
    battle.TimeLoopSteps(state);
    benchmark::DoNotOptimize(digest);
    manager.onStep = nullptr;
    state.counters["digest ms"] = std::chrono::duration<double, std::milli>(digesting).count();
}

void BM_BattleStepWithDigest(benchmark::State& state) {
    TimeStepsWithDigest(state, 1);
}

// As the game runs it: the network's frame log takes the digest once a frame of turns.
void BM_BattleStepWithFrameDigest(benchmark::State& state) {
    TimeStepsWithDigest(state, QN_Net::NetManager::kFrameLength);
}

void BM_StateDigest(benchmark::State& state) {
    benchbattle::FullBattle& battle = Battle();
    if (!battle.Ready(state)) {
        return;
    }
    const QN_Net::NetManager& manager = *QN_Net::TheNetManager;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.ComputeStateHash());
    }
    battle.CountSoldiers(state);
}

void BM_StateDigestShare(benchmark::State& state) {
    benchbattle::FullBattle& battle = Battle();
    if (!battle.Ready(state)) {
        return;
    }
    QN_Util::StateHashShares shares = QN_Util::InstalledStateHashShares();
    shares[static_cast<std::size_t>(QN_Util::StateHashSlot::Net)] = QN_Net::TheNetManager;
    QN_Util::StateHashShares alone{};
    alone[0] = shares[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        benchmark::DoNotOptimize(QN_Util::ComputeStateHash(alone));
    }
}

void BM_GroupPass(benchmark::State& state) {
    benchbattle::FullBattle& battle = Battle();
    if (!battle.Ready(state)) {
        return;
    }
    for (auto _ : state) {
        for (int index = 0; index < battle::table_marks.groups; ++index) {
            if (battle::full_group* group = battle::group_at(index); group != nullptr) {
                group->think();
            }
        }
    }
    state.counters["groups"] = battle::table_marks.groups;
    battle.CountSoldiers(state);
}

BENCHMARK(BM_BattleStep)->Apply(benchbattle::SingleSteps);
BENCHMARK(BM_BattleStepWithDigest)->Apply(benchbattle::SingleSteps);
BENCHMARK(BM_BattleStepWithFrameDigest)->Apply(benchbattle::SingleSteps);
BENCHMARK(BM_StateDigest)->Apply(benchbattle::SingleSteps);
BENCHMARK(BM_StateDigestShare)->DenseRange(0, QN_Util::kStateHashSlots - 1)->Apply(benchbattle::SingleSteps);
BENCHMARK(BM_GroupPass)->Apply(benchbattle::SingleSteps);

} // namespace

BENCHMARK_MAIN();
