// The two ground queries the simulation asks most: the terrain height at a point and a unit snapped to the ground,
// at random points over a hill of 2 x 2 land tiles (37 x 37 heights, 360 units a side) with a terrain-logic grid of
// 144 x 144 cells, a tenth of them building cells. Goals on one core: 50 million heights and 25 million snaps a
// second (items_per_second).
#include "gamedata/ElementTable.h"
#include "world/terrain/GroundCells.h"
#include "world/terrain/HeightField.h"
#include "world/terrain/SnapToGround.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr std::int32_t kSide = 37;
constexpr std::int32_t kCells = 144;
constexpr std::int32_t kBuilding = 3;
constexpr std::size_t kPoints = 4096;

HeightField MakeHill() {
    std::vector<float> heights;
    for (std::int32_t j = 0; j < kSide; ++j) {
        for (std::int32_t i = 0; i < kSide; ++i) {
            const float dx = static_cast<float>(i - kSide / 2);
            const float dz = static_cast<float>(j - kSide / 2);
            heights.push_back(30.0f * std::exp(-(dx * dx + dz * dz) / 120.0f));
        }
    }
    HeightField field;
    field.Assign(kSide, kSide, heights);
    return field;
}

// Points over the whole map and a little beyond its edges, as units near the border ask.
std::vector<engine::Vector3> RandomPoints() {
    std::mt19937 generator(108);
    std::uniform_real_distribution<float> place(-5.0f, 365.0f);
    std::vector<engine::Vector3> points(kPoints);
    for (engine::Vector3& p : points) {
        p = {place(generator), 0.0f, place(generator)};
    }
    return points;
}

void BM_GetHeight(benchmark::State& state) {
    const HeightField field = MakeHill();
    const std::vector<engine::Vector3> points = RandomPoints();
    std::size_t next = 0;
    for (auto _ : state) {
        const engine::Vector3& p = points[next++ % kPoints];
        float height = 0.0f;
        benchmark::DoNotOptimize(field.GetHeight(p.x, p.z, height));
        benchmark::DoNotOptimize(height);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetHeight);

void BM_SnapToGround(benchmark::State& state) {
    const HeightField field = MakeHill();
    TerrainLogicGrid grid;
    grid.Allocate(kCells, kCells, {0.0f, 0.0f, 0.0f});
    for (std::int32_t j = 0; j < kCells; ++j) {
        for (std::int32_t i = 0; i < kCells; ++i) {
            grid.GetCell(i, j)->bytes[0] = (i * 7 + j * 13) % 10 == 0 ? kBuilding : 1;
        }
    }
    RV_GameSystem::elements_data_base.records[kBuilding][RV_GameSystem::element_slot::kFlags] = 8;
    EnvironmentTerrainLogic = &grid;
    const GroundCells& cells = Ground();
    std::vector<engine::Vector3> points = RandomPoints();
    std::size_t next = 0;
    for (auto _ : state) {
        engine::Vector3& p = points[next++ % kPoints];
        SnapToGround(p, &field, cells);
        benchmark::DoNotOptimize(p);
    }
    EnvironmentTerrainLogic = nullptr;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnapToGround);

} // namespace

BENCHMARK_MAIN();
