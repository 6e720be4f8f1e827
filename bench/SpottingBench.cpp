// The spotting pass: 280 soldiers, 140 a side, facing each other across Hill 108's terrain-logic cells, every
// soldier testing every enemy. Goal on one core: a full pass (39,200 pairs) in at most 2 ms, that is at least 500
// passes a second (items_per_second of BM_SpottingPass); pairs_per_second counts the tests.
#include "battle/records/Soldier.h"
#include "combat/CombatGrids.h"
#include "combat/Spotting.h"
#include "engine/core/base/Engine.h"
#include "tests/combat/GridFixture.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPerSide = 140;

// Hill 108's cells over the test element table, on flat ground.
struct Hill108 {
    Hill108() {
        enginetest::ResetScriptedDevice();
        engine::EngineSetDevice(enginetest::ScriptedDeviceRecord());
        enginetest::StartEngineOnScriptedDevice();
        const std::string payload = datakit::Hill108TerrainLogicPayload();
        worldtest::MemoryWorldStream stream(std::vector<std::uint8_t>(payload.begin(), payload.end()));
        terrain.Read(stream);
        grids.cells.elements = &combat::test::FixtureElements();
        std::string message;
        grids.SetUp(terrain, nullptr, message);
        combat::battleGrids.Install(grids);

        // Side 0 in the south half facing north, side 1 in the north half facing south, each man looking within
        // a quarter turn of straight ahead.
        std::mt19937 generator(108);
        std::uniform_real_distribution<float> across(5.0f, 355.0f);
        std::uniform_real_distribution<float> deep(5.0f, 150.0f);
        std::uniform_real_distribution<float> turn(-0.8f, 0.8f);
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < kPerSide; ++k) {
                auto man = std::make_unique<battle::soldier>();
                man->identity.side = side;
                man->identity.group_index = battle::kNone;
                const float depth = deep(generator);
                man->position = {across(generator), 5.0f, side == 0 ? 355.0f - depth : depth};
                const float ahead = side == 0 ? 6.2831853f : 3.14159265f;
                man->heading = std::fmod(ahead + turn(generator), 6.2831853f);
                man->eye_height = {0.4f, 1.0f, 1.6f, 1.6f};
                man->animation.posture = 2;
                man->concealment = k % 4 == 0 ? 300 : 0;
                men[static_cast<std::size_t>(side)].push_back(std::move(man));
            }
        }
    }

    TerrainLogicGrid terrain;
    combat::CombatGrids grids;
    std::array<std::vector<std::unique_ptr<battle::soldier>>, 2> men;
};

Hill108& Battle() {
    static Hill108 battle;
    return battle;
}

void BM_SpottingPass(benchmark::State& state) {
    Hill108& battle = Battle();
    std::int64_t pairs = 0;
    std::int64_t seen = 0;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            for (const auto& viewer : battle.men[static_cast<std::size_t>(side)]) {
                for (const auto& target : battle.men[static_cast<std::size_t>(1 - side)]) {
                    seen += combat::can_see(*viewer, *target) ? 1 : 0;
                    ++pairs;
                }
            }
        }
    }
    benchmark::DoNotOptimize(seen);
    state.SetItemsProcessed(state.iterations());
    state.counters["pairs_per_second"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kIsRate);
    state.counters["seen_share"] = static_cast<double>(seen) / static_cast<double>(pairs);
}
BENCHMARK(BM_SpottingPass)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
