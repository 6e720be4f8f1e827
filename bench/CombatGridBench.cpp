// The two grid walks the battle runs most: path searches for moving units (a 144 x 144-cell map, routes of a few
// cells and routes across the map, around walls and hedges) and lines of sight 100 cells long. Goals on one core:
// 10,000 searches a second over the mix (items_per_second of BM_PathSearchMixed).
#include "combat/LineOfSight.h"
#include "combat/PathSearch.h"
#include "tests/combat/GridFixture.h"

#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using combat::PathPoint;

constexpr std::int32_t kCells = 144;
constexpr std::size_t kRoutes = 256;

// Open ground with short wall runs and hedges, the same map every run.
std::vector<std::string> Battlefield() {
    auto map = combat::test::OpenMap(kCells);
    std::mt19937 generator(108);
    std::uniform_int_distribution<std::int32_t> cell(2, kCells - 8);
    for (int run = 0; run < 220; ++run) {
        const std::int32_t x = cell(generator);
        const std::int32_t z = cell(generator);
        const bool alongX = run % 2 == 0;
        for (std::int32_t i = 0; i < 6; ++i) {
            map[static_cast<std::size_t>(alongX ? x + i : x)][static_cast<std::size_t>(alongX ? z : z + i)] =
                run % 3 == 0 ? 'h' : '#';
        }
    }
    return map;
}

combat::test::GridFixture& Fixture() {
    static combat::test::GridFixture fixture(Battlefield());
    return fixture;
}

// Every other route a short hop of up to 8 cells, the rest across most of the map.
std::vector<std::pair<PathPoint, PathPoint>> MixedRoutes() {
    std::mt19937 generator(44);
    std::uniform_int_distribution<std::int32_t> anywhere(0, kCells - 1);
    std::uniform_int_distribution<std::int32_t> hop(-8, 8);
    std::vector<std::pair<PathPoint, PathPoint>> routes;
    while (routes.size() < kRoutes) {
        const PathPoint start{anywhere(generator), anywhere(generator)};
        const PathPoint goal = routes.size() % 2 == 0 ? PathPoint{start.x + hop(generator), start.z + hop(generator)}
                                                      : PathPoint{kCells - 1 - start.x, kCells - 1 - start.z};
        if (Fixture().occupancy.StepCost(start.x, start.z) != combat::OccupancyGrid::kBlocked) {
            routes.emplace_back(start, goal);
        }
    }
    return routes;
}

void BM_PathSearchMixed(benchmark::State& state) {
    combat::test::GridFixture& fixture = Fixture();
    fixture.occupancy.routed = {};
    const auto routes = MixedRoutes();
    combat::PathSearch search;
    std::size_t next = 0;
    std::int64_t points = 0;
    for (auto _ : state) {
        combat::PathRequest request;
        const auto& [start, goal] = routes[next++ % routes.size()];
        search.Search(request, fixture.occupancy, start, goal, combat::PathSearch::kMovementBudget,
                      combat::SearchCalls::Single);
        points += std::ssize(request.path);
        benchmark::DoNotOptimize(request.path.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["points"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathSearchMixed);

// A goal walled in: the search spends its whole budget and answers with the explored cell nearest the goal, as the
// battle's slowest searches do.
void BM_PathSearchUnreachable(benchmark::State& state) {
    auto map = Battlefield();
    constexpr std::int32_t kMiddle = kCells / 2;
    for (std::int32_t i = -3; i <= 3; ++i) {
        for (const std::int32_t edge : {-3, 3}) {
            map[static_cast<std::size_t>(kMiddle + i)][static_cast<std::size_t>(kMiddle + edge)] = '#';
            map[static_cast<std::size_t>(kMiddle + edge)][static_cast<std::size_t>(kMiddle + i)] = '#';
        }
    }
    combat::test::GridFixture fixture(map);
    combat::PathSearch search;
    std::int64_t expansions = 0;
    for (auto _ : state) {
        combat::PathRequest request;
        search.Search(request, fixture.occupancy, {4, 9}, {kMiddle, kMiddle}, combat::PathSearch::kMovementBudget,
                      combat::SearchCalls::Single);
        expansions += request.totalExpansions;
        benchmark::DoNotOptimize(request.path.data());
    }
    state.counters["expansions"] =
        benchmark::Counter(static_cast<double>(expansions), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathSearchUnreachable)->Unit(benchmark::kMillisecond);

void BM_LineOfSight100Cells(benchmark::State& state) {
    const combat::test::GridFixture& fixture = Fixture();
    std::mt19937 generator(7);
    std::uniform_int_distribution<std::int32_t> cell(0, kCells - 1);
    std::uniform_real_distribution<float> eye(6.0f, 8.0f);
    std::vector<std::pair<engine::Vector3, engine::Vector3>> lines;
    for (int i = 0; i < 1024; ++i) {
        const std::int32_t x = cell(generator) % 40;
        lines.emplace_back(fixture.Centre(x, cell(generator), eye(generator)),
                           fixture.Centre(x + 100, cell(generator), eye(generator)));
    }
    std::size_t next = 0;
    std::int32_t opacity = 0;
    for (auto _ : state) {
        const auto& [from, to] = lines[next++ % lines.size()];
        benchmark::DoNotOptimize(combat::has_line_of_sight(fixture.grid, from, to, opacity));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineOfSight100Cells);

} // namespace

BENCHMARK_MAIN();
