// Hill 108 Large computer against computer, 140 soldiers a side: the program's player manager plays both slots, as
// the runner's --computer-both has it, from the battle's start through deployment, waking and the planners' first two
// minutes (their indirect fire included), then stepped on.
// BM_BattleStepComputerAgainstComputer times the shell's update: the simulation's step with both computer players'
// updates (goal: a median of at most 0.35 ms per 35 ms step on one core).
// BM_AiBattleBytesPerSecond reads the frames those two minutes executed as two machines would send them: the host
// each frame with the seed it adds, the client a frame of its own side's events. The transport's own headers, acks
// and keep-alive pings come on top.
#include "bench/FullBattle.h"
#include "net/Frame.h"
#include "net/FrameLog.h"
#include "net/Packet.h"
#include "net/PingSeed.h"

#include <benchmark/benchmark.h>

namespace {

// Deployment, the wake after 3 s, and past the 120 s after which the planners may call indirect fire.
constexpr std::int32_t kWarmSteps = 3600;
constexpr double kStepSeconds = 0.035;
constexpr std::int32_t kClientSlot = 1;

QN_Net::FrameLog warmUpFrames;

benchbattle::FullBattle& Battle() {
    static benchbattle::FullBattle battle([] {
        benchbattle::WarmUp warmUp;
        warmUp.steps = kWarmSteps;
        warmUp.computerPlaysBoth = true;
        warmUp.frames = &warmUpFrames;
        return warmUp;
    }());
    return battle;
}

void BM_BattleStepComputerAgainstComputer(benchmark::State& state) {
    Battle().TimeSimulationSteps(state);
}

std::size_t MessageBytes(QN_Net::Frame& frame) {
    QN_Net::Packet packet(&frame);
    return packet.Serialize().size();
}

void BM_AiBattleBytesPerSecond(benchmark::State& state) {
    benchbattle::FullBattle& battle = Battle();
    if (!battle.Ready(state)) {
        return;
    }
    std::size_t hostBytes = 0;
    std::size_t clientBytes = 0;
    std::size_t events = 0;
    for (auto _ : state) {
        for (const QN_Net::FrameLog::Entry& entry : warmUpFrames.Entries()) {
            QN_Net::Packet read(entry.frame.data(), entry.frame.size());
            auto* frame = dynamic_cast<QN_Net::HostFrame*>(read.GetEvent());
            if (frame == nullptr) {
                state.SkipWithError("a recorded frame does not read back");
                return;
            }
            // Counted references: the packet that serialises the frame holds it too.
            const QN_Util::RefPtr<QN_Net::ClientFrame> clientFrame(new QN_Net::ClientFrame());
            for (const QN_Util::RefPtr<QN_Net::Event>& event : frame->events) {
                if (event->player == kClientSlot) {
                    clientFrame->AddEvent(event.Get());
                }
            }
            events += frame->events.size();
            const QN_Util::RefPtr<QN_Net::Event> seed(new QN_Net::SeedRandom(
                QN_Net::Event::kAnyPhase, QN_Net::Event::kUnscheduled, QN_Net::Event::kNobody, 0));
            frame->AddEvent(seed.Get());
            hostBytes += MessageBytes(*frame);
            clientBytes += MessageBytes(*clientFrame);
        }
    }
    const double seconds = kWarmSteps * kStepSeconds;
    state.counters["frames"] = static_cast<double>(warmUpFrames.Size());
    state.counters["events"] = static_cast<double>(events);
    state.counters["host B/s"] = static_cast<double>(hostBytes) / seconds;
    state.counters["client B/s"] = static_cast<double>(clientBytes) / seconds;
    state.counters["both B/s"] = static_cast<double>(hostBytes + clientBytes) / seconds;
    battle.CountSoldiers(state);
}

BENCHMARK(BM_BattleStepComputerAgainstComputer)->Apply(benchbattle::SingleSteps);
BENCHMARK(BM_AiBattleBytesPerSecond)->Iterations(1)->Repetitions(1);

} // namespace

BENCHMARK_MAIN();
