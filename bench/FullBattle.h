#pragma once

// Hill 108 Large with a full soldier table, for the benchmarks that time one step of a battle at its largest.

#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/OrderScript.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QN_Net {
class FrameLog;
}

namespace engine {
struct Camera;
}

namespace benchbattle {

struct WarmUp {
    // The data set's order file for the battle, or no orders at all.
    bool withOrderFile = false;
    // Orders of the bench's own, after the file's.
    std::vector<battlerun::ScriptedOrder> moreOrders;
    // Steps played before the timing.
    std::int32_t steps = 0;
    // The computer plays both slots, as the runner's --computer-both has it.
    bool computerPlaysBoth = false;
    // When set, every frame executed during the warm-up is recorded here.
    QN_Net::FrameLog* frames = nullptr;
    // When set, the battle runs on the engine the bench started and draws through this camera's device.
    engine::Camera* camera = nullptr;
};

// The battle, created and played through its warm-up; `message` says why not when it could not be.
class FullBattle {
public:
    explicit FullBattle(const WarmUp& warmUp);
    ~FullBattle();
    FullBattle(const FullBattle&) = delete;
    FullBattle& operator=(const FullBattle&) = delete;

    // False (the benchmark skipped with the message) when the battle could not be made.
    bool Ready(benchmark::State& state) const;
    // The soldiers of each side, as counters of the benchmark.
    void CountSoldiers(benchmark::State& state) const;
    // Times the shell's update of each step, the simulation's step; the lock-step manager's update that ends the
    // step runs untimed. Counters say whether the timed steps were in contact, each per step (the mean row's times
    // the repetitions give the window's total): soldiers firing, hits taken, casualties, and the blast shots (support
    // fire, grenades, shells) in flight.
    void TimeSimulationSteps(benchmark::State& state);
    // Times the game's whole step, the lock-step manager's update and its step listener with it, with the same
    // counters.
    void TimeLoopSteps(benchmark::State& state);

    battlerun::HeadlessGame game;
    std::string message;

private:
    std::array<std::int32_t, 2> soldiers_{};
};

// The data set's order file, then both sides sent onto each other, with a barrage and a line strike called just
// before the timing so that their impacts fall in it: the timed steps are in contact (fire, hits, casualties).
WarmUp OrdersContactAndSupport();

// Every repetition is a single step or pass, so that the aggregates are those of single ones: the median and the
// 99th percentile are the figures to read.
void SingleSteps(benchmark::internal::Benchmark* benchmark);

} // namespace benchbattle
