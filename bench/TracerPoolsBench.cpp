// One battle step of the tracer, muzzle-flash and debris pools at saturation: 64 tracers in flight, 200 flashes
// shown and 30 debris pieces (timed without models). Goal with the other effect pools: 0.05 ms or less a step on
// one core.
#include "engine/core/frame/Frame.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "world/effects/DebrisPool.h"
#include "world/effects/MuzzleFlashController.h"
#include "world/effects/TracerController.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kStep = 0.035f;

void BM_TracerFlashDebrisStep(benchmark::State& state) {
    if (!enginetest::StartEngineOnScriptedDevice()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    {
        TracerControllerClass tracers;
        MuzzleFlashController flashes;
        DebrisPool debris;
        engine::EngineFrame* barrel = engine::FrameCreate();
        const auto fill = [&] {
            for (int i = 0; i < TracerControllerClass::kPoolSize; ++i) {
                tracers.AddTracer({0, 1, 0}, {100.0f, 0, static_cast<float>(i)}, 100.0f, 1, -1, true);
            }
            for (int i = 0; i < MuzzleFlashController::kPoolSize; ++i) {
                flashes.AddFlash(barrel, 1.0f, 10, true);
                flashes.Slot(i).visible = true;
            }
            for (int i = 0; i < DebrisPool::kSlots; ++i) {
                debris.Spawn({}, 8.0f, 0, 0);
            }
        };
        int steps = 0;
        for (auto _ : state) {
            // Refilled out of the timing before the pools would run dry.
            if (steps++ % 2 == 0) {
                state.PauseTiming();
                tracers.ClearAll();
                flashes.ClearAll();
                for (int i = 0; i < DebrisPool::kSlots; ++i) {
                    debris.Remove(i);
                }
                fill();
                state.ResumeTiming();
            }
            tracers.Update(kStep);
            flashes.Update(kStep);
            debris.Update(kStep);
        }
        engine::FrameDestroy(barrel);
    }
    enginetest::ShutDownEngine();
}
BENCHMARK(BM_TracerFlashDebrisStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
