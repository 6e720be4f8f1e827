#include "bench/FullBattle.h"

#include "ai/OpponentSetup.h"
#include "ai/PlayerManager.h"
#include "battle/records/ForceManagers.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "combat/Shots.h"
#include "net/NetManager.h"
#include "shell/MainLoop.h"
#include "shell/Step.h"
#include "tools/battlerun/ScriptedBattle.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace benchbattle {
namespace {

constexpr const char* kBattle = "Hill 108 Large";

// Steps before the timing: the start, the file's orders (out by step 200) carried out, and the sides closed into
// contact.
constexpr std::int32_t kWarmSteps = 1800;
// Assaults of both players onto the other's ground, and support calls of both shortly before the timing, at points
// among the forces.
constexpr std::int32_t kCloseStep = 420;
constexpr std::int32_t kSupportStep = kWarmSteps - 40;
const battlerun::ScriptedOrder kCloseAndSupport[] = {
    {kCloseStep, 0, battlerun::OrderVerb::Move, 0, {0, 1, 2, 3, 4, 5, 6, 7}, -1, 180.0f, 250.0f, false, 0},
    {kCloseStep, 1, battlerun::OrderVerb::Move, 0, {12, 13, 14, 15}, -1, 170.0f, 190.0f, false, 0},
    {kSupportStep, 0, battlerun::OrderVerb::Support, 0, {}, -1, 190.0f, 260.0f, false, 0},
    {kSupportStep, 1, battlerun::OrderVerb::Support, 1, {}, -1, 170.0f, 120.0f, false, 0},
};

// The game's own set-up, with each side's force list bought twice and its first group (a rifle squad) once more: the
// sample list's twelve groups hold 64 men, so that makes 140 a side and fills the soldier table of 280 evenly. The
// set-up buys slot 0's groups first, so a larger order would leave the second side short.
class FullTable : public RVI::OpponentSetup {
public:
    FullTable() : OpponentSetup(*RVI::theMapManager, *RVI::thePlayerManager) {}

    std::vector<battle::BoughtGroups> bought_groups(std::int32_t slot) override {
        std::vector<battle::BoughtGroups> bought = OpponentSetup::bought_groups(slot);
        for (battle::BoughtGroups& entry : bought) {
            entry.count *= 2;
        }
        if (!bought.empty()) {
            bought.push_back({bought.front().row, 1});
        }
        return bought;
    }
};

// Lends FullTable in place of the set-up the game's links installed, for the life of the battle.
class FullTableLoan {
public:
    FullTableLoan() : previous_(battle::forceManagers.Get()) {
        if (previous_ != nullptr) {
            battle::forceManagers.Remove(*previous_);
        }
        battle::forceManagers.Install(table_);
    }
    ~FullTableLoan() {
        battle::forceManagers.Remove(table_);
        if (previous_ != nullptr) {
            battle::forceManagers.Install(*previous_);
        }
    }
    FullTableLoan(const FullTableLoan&) = delete;
    FullTableLoan& operator=(const FullTableLoan&) = delete;

private:
    battle::ForceManagers* previous_;
    FullTable table_;
};

// What the soldiers did in one step, read from their records between steps.
class ContactTally {
public:
    ContactTally() { Read(); }
    void Step() {
        const std::vector<Look> before = looks_;
        Read();
        for (std::size_t i = 0; i < looks_.size() && i < before.size(); ++i) {
            firing_ += looks_[i].firing ? 1 : 0;
            hits_ += std::max(0, looks_[i].hits - before[i].hits);
            casualties_ += before[i].active && !looks_[i].active ? 1 : 0;
        }
        blastsInFlight_ += static_cast<double>(combat::shot_list.size());
        ++steps_;
    }
    void Count(benchmark::State& state) const {
        state.counters["firing"] = firing_;
        state.counters["hits"] = hits_;
        state.counters["casualties"] = casualties_;
        state.counters["blasts"] = steps_ > 0 ? blastsInFlight_ / steps_ : 0.0;
    }

private:
    struct Look {
        bool firing;
        std::int32_t hits;
        bool active;
    };
    void Read() {
        looks_.clear();
        for (const battle::soldier* member = battle::scenario_instance->soldier_list; member != nullptr;
             member = member->next_in_battle) {
            looks_.push_back({member->firing != 0, member->hits_taken, battle::IsActive(member->life_state)});
        }
    }
    std::vector<Look> looks_;
    std::int64_t firing_ = 0;
    std::int64_t hits_ = 0;
    std::int64_t casualties_ = 0;
    double blastsInFlight_ = 0.0;
    std::int64_t steps_ = 0;
};

double Percentile99(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

// Times `timed` once a repetition; `untimed` finishes the step, and the tally reads it.
template <class Timed, class Untimed>
void TimeSteps(benchmark::State& state, Timed timed, Untimed untimed) {
    ContactTally tally;
    for (auto _ : state) {
        timed();
        state.PauseTiming();
        untimed();
        tally.Step();
        state.ResumeTiming();
    }
    tally.Count(state);
}

} // namespace

FullBattle::FullBattle(const WarmUp& warmUp) : game(warmUp.camera) {
    RVI::thePlayerManager->SetComputerPlaysBothSlots(warmUp.computerPlaysBoth);
    const std::string data = TAVO_DATA_DIR;
    battlerun::OrderScript script;
    const bool read = warmUp.withOrderFile
                          ? battlerun::ReadOrderScript(data + "/orders/hill 108 large.txt", script, message)
                          : battlerun::ParseOrderScript("", script, message);
    if (!read || !game.Start(data, message)) {
        return;
    }
    script.orders.insert(script.orders.end(), warmUp.moreOrders.begin(), warmUp.moreOrders.end());
    battlerun::ScriptedBattle run(std::move(script), {warmUp.steps, warmUp.steps, 1}, [](const std::string&) {});
    run.SeedGenerators();
    {
        const FullTableLoan loan;
        if (!game.CreateBattle(kBattle, message)) {
            return;
        }
    }
    QN_Net::NetManager& manager = *QN_Net::TheNetManager;
    run.Begin(manager);
    manager.RecordFrames(warmUp.frames);
    game.FinishStep();
    while (!run.Done()) {
        game.Step();
    }
    manager.RecordFrames(nullptr);
    run.End();
    for (const battle::soldier* member = battle::scenario_instance->soldier_list; member != nullptr;
         member = member->next_in_battle) {
        if (member->identity.side == 0 || member->identity.side == 1) {
            ++soldiers_[static_cast<std::size_t>(member->identity.side)];
        }
    }
}

FullBattle::~FullBattle() {
    RVI::thePlayerManager->SetComputerPlaysBothSlots(false);
}

bool FullBattle::Ready(benchmark::State& state) const {
    if (!message.empty()) {
        state.SkipWithError(message.c_str());
        return false;
    }
    return true;
}

void FullBattle::CountSoldiers(benchmark::State& state) const {
    state.counters["soldiers"] = soldiers_[0] + soldiers_[1];
    state.counters["side 0"] = soldiers_[0];
    state.counters["side 1"] = soldiers_[1];
}

void FullBattle::TimeSimulationSteps(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    TimeSteps(
        state, [] { shell::UpdateStep(shell::CurrentStepLength()); }, [this] { game.FinishStep(); });
    CountSoldiers(state);
}

void FullBattle::TimeLoopSteps(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    TimeSteps(
        state, [this] { game.Step(); }, [] {});
    CountSoldiers(state);
}

WarmUp OrdersContactAndSupport() {
    WarmUp warmUp;
    warmUp.steps = kWarmSteps;
    warmUp.withOrderFile = true;
    warmUp.moreOrders.assign(std::begin(kCloseAndSupport), std::end(kCloseAndSupport));
    return warmUp;
}

void SingleSteps(benchmark::internal::Benchmark* benchmark) {
    benchmark->Iterations(1)
        ->Repetitions(2000)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("p99", Percentile99)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace benchbattle
