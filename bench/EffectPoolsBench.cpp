// One battle step of every effect pool at saturation: 200 dirt puffs, 20 explosions, 200 grenades in flight and 25
// smoke emitters with every particle live, over a land of 2 x 2 tiles and a terrain-logic grid of 144 x 144 cells. Goal
// on one core: 0.05 ms a step or less.
#include "platform/crt/CrtRandom.h"
#include "world/effects/DirtKickupController.h"
#include "world/effects/GrenadeExplosionController.h"
#include "world/effects/ProjectileController.h"
#include "world/effects/SmokeController.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kStep = 0.035f;
constexpr std::int32_t kCells = 144;

struct SaturatedPools {
    TerrainLogicGrid grid;
    DirtKickupController dirt;
    GrenadeExplosionController explosions;
    ProjectileController projectiles;
    SmokeController smoke;

    SaturatedPools() {
        grid.Allocate(kCells, kCells, {0.0f, 0.0f, 0.0f});
        EnvironmentTerrainLogic = &grid;
        Refill();
        // Let every smoke particle out before timing.
        for (int step = 0; step < 40; ++step) {
            smoke.Update(kStep);
        }
    }
    ~SaturatedPools() { EnvironmentTerrainLogic = nullptr; }

    // Everything the step ended starts again, so that each timed step sees full pools.
    void Refill() {
        for (std::size_t k = 0; k < DirtKickupController::kPoolSize; ++k) {
            if (!dirt.Records()[k].active) {
                const auto x = static_cast<float>(k);
                dirt.Add(x, 0.0f, x, 1.0f, 0, DirtKickup::kDefaultFrameDuration);
            }
        }
        for (std::size_t k = 0; k < GrenadeExplosionController::kPoolSize; ++k) {
            if (!explosions.Records()[k].active) {
                const auto x = 10.0f + 10.0f * static_cast<float>(k);
                explosions.Add(1, x, 0.0f, x, 4.0f, 1, 1.0f, 1, GrenadeExplosion::kDefaultFrameDuration);
            }
        }
        for (std::size_t k = 0; k < ProjectileController::kPoolSize; ++k) {
            if (!projectiles.Records()[k].active) {
                const auto x = static_cast<float>(k);
                projectiles.Launch(0, 8.0f, x, 1.5f, 0.0f, x + 20.0f, 0.0f, 20.0f);
            }
        }
        while (smoke.ActiveCount() < SmokeController::kEmitters) {
            smoke.AddSmoke(20, 100.0f, 0.0f, 100.0f, 0.7f, 1000, 5.0f, 10.0f, 4);
        }
    }
};

void BM_EffectPoolsStep(benchmark::State& state) {
    platform::crt::srand(108);
    SaturatedPools pools;
    for (auto _ : state) {
        pools.dirt.Update(kStep);
        pools.explosions.Update(kStep);
        pools.projectiles.Update(kStep);
        pools.smoke.Update(kStep);
        state.PauseTiming();
        pools.Refill();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EffectPoolsStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
