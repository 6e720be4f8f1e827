// Line queries against a world of 20,000 triangles (a rolling terrain of 100 x 100 cells in four sectors), through
// the sectors' collision trees and by testing every triangle of every sector, on the same lines: picking rays from
// above and slanting sight lines across the ground. The goal is a speed-up of at least 20; the program prints it with
// the queries per second of each.
#include "bench/RatioReporter.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/sectors/SectorTree.h"
#include "engine/world/toolkits/TriangleIntersect.h"
#include "engine/world/toolkits/collision/Collision.h"
#include "engine/world/toolkits/collision/WorldIntersections.h"
#include "tests/engine/core/support/ScriptedDevice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace engine;

// Builds a rolling height field split among four world sectors and a fixed set of lines, then
// times two ways of finding the triangles those lines hit. Terrain and lines are made once, on
// first use, and shared by both benchmarks, so their times can be compared. One benchmark hands
// each line to the world's query, which reports hits through a callback; the other loops over the
// sectors' arrays itself. The collision data has to be built before the first query, and a null
// world marks an engine that did not start.
constexpr std::int32_t kCellsPerSector = 50; // 2 x 50 x 50 = 5,000 triangles a sector
constexpr float kCell = 4.0f;
constexpr float kSide = 2.0f * kCellsPerSector * kCell;
constexpr std::int32_t kLines = 1024;
constexpr float kFar = 10000.0f;

// The two waves add up to at most 6 + 2 = 8, so the ground stays between -8 and 8. The picking
// rays rely on this: they start at 150 and end at -50.
float Height(float x, float z) {
    return 6.0f * std::sin(x * 0.031f) * std::cos(z * 0.027f) + 2.0f * std::sin((x + z) * 0.11f);
}

void FillSector(WorldSector* sector, float x0, float z0) {
    // One more vertex than cells along a side: 51 x 51 = 2,601 vertices. Their indices must fit 16
    // bits, which holds up to 255 cells a side.
    constexpr std::int32_t row = kCellsPerSector + 1;
    sector->numVertices = row * row;
    sector->numTriangles = 2 * kCellsPerSector * kCellsPerSector;
    sector->positions = static_cast<Vector3*>(EngineMalloc(sizeof(Vector3) * sector->numVertices));
    sector->triangles = static_cast<SectorTriangle*>(EngineMalloc(sizeof(SectorTriangle) * sector->numTriangles));
    for (std::int32_t j = 0; j < row; ++j) {
        for (std::int32_t i = 0; i < row; ++i) {
            const float x = x0 + static_cast<float>(i) * kCell;
            const float z = z0 + static_cast<float>(j) * kCell;
            // Neighbouring sectors compute their shared edge from the same coordinates (0 + 50 x 4
            // and 200 + 0 x 4 are both 200), so the heights agree and no gap opens.
            sector->positions[j * row + i] = {x, Height(x, z), z};
        }
    }
    std::int32_t t = 0;
    for (std::int32_t j = 0; j < kCellsPerSector; ++j) {
        for (std::int32_t i = 0; i < kCellsPerSector; ++i) {
            // In the first cell a, b, c and d are 0, 1, 51 and 52. Both triangles are wound alike,
            // so the cross product of their edges points up.
            const auto a = static_cast<std::uint16_t>(j * row + i);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + row);
            const auto d = static_cast<std::uint16_t>(c + 1);
            sector->triangles[t++] = {0, {a, c, b}};
            sector->triangles[t++] = {0, {b, c, d}};
        }
    }
}

// Four sectors in a square, split on x then on z, their trees built.
EngineWorld* MakeTerrain(std::vector<WorldSector*>& sectors) {
    const BBox everywhere{{kFar, kFar, kFar}, {-kFar, -kFar, -kFar}};
    EngineWorld* world = WorldCreate(&everywhere);
    auto* first = static_cast<WorldSector*>(world->root);
    sectors = {first, WorldSectorCreate(&everywhere), WorldSectorCreate(&everywhere), WorldSectorCreate(&everywhere)};
    const float half = kSide / 2.0f;
    for (std::int32_t s = 0; s < 4; ++s) {
        // Sector 1 starts at (200, 0) and sector 2 at (0, 200). The planes below must pair them
        // the same way: 0 with 2 on the low x side, 1 with 3 on the high side.
        FillSector(sectors[s], (s % 2) * half, (s / 2) * half);
    }
    Sector* low = PlaneSectorCreate(SectorTypePlaneZ, half, sectors[0], sectors[2], half, half);
    Sector* high = PlaneSectorCreate(SectorTypePlaneZ, half, sectors[1], sectors[3], half, half);
    world->root = PlaneSectorCreate(SectorTypePlaneX, half, low, high, half, half);
    // Comes last, once the vertices are filled in and the new root leads to the four sectors.
    WorldBuildCollisionData(world, nullptr);
    return world;
}

// Half picking rays from high above to the ground and beyond, half sight lines a metre over the ground, 20 to 120
// units long.
std::vector<Line> MakeLines() {
    std::mt19937 random(1944);
    std::uniform_real_distribution<float> across(0.0f, kSide);
    std::uniform_real_distribution<float> reach(20.0f, 120.0f);
    std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
    std::vector<Line> lines;
    for (std::int32_t i = 0; i < kLines; ++i) {
        const float x = across(random);
        const float z = across(random);
        if (i % 2 == 0) {
            // The ray passes y = 0 after three quarters of its length, at (x + 5.25, z + 3.5), so
            // one aimed close to the far edge can miss the terrain.
            lines.push_back({{x + 30.0f, 150.0f, z + 20.0f}, {x - 3.0f, -50.0f, z - 2.0f}});
        } else {
            const float angle = turn(random);
            const float length = reach(random);
            const Vector3 start{x, Height(x, z) + 1.8f, z};
            const Vector3 end{x + length * std::cos(angle), start.y + 1.0f, z + length * std::sin(angle)};
            lines.push_back({start, end});
        }
    }
    return lines;
}

CollisionTriangle* Count(Intersection*, WorldSector*, CollisionTriangle* triangle, float, void* data) {
    ++*static_cast<std::int64_t*>(data);
    return triangle;
}

bool AttachCollision() {
    // The collision plugin is attached only if the world plugin was.
    return WorldPluginAttach() != 0 && CollisionPluginAttach();
}

struct Terrain {
    EngineWorld* world = nullptr;
    std::vector<WorldSector*> sectors;
    std::vector<Line> lines = MakeLines();
};

// Built by whichever benchmark runs first, outside its timed loop, and kept until the process
// ends.
Terrain* TheTerrain() {
    static Terrain* terrain = [] {
        auto* made = new Terrain;
        if (enginetest::StartEngineOnScriptedDevice(AttachCollision)) {
            made->world = MakeTerrain(made->sectors);
        }
        return made;
    }();
    return terrain;
}

void BM_LineQueriesThroughTrees(benchmark::State& state) {
    Terrain* terrain = TheTerrain();
    if (terrain->world == nullptr) {
        state.SkipWithError("the engine did not start");
        return;
    }
    std::int64_t hits = 0;
    for (auto _ : state) {
        for (const Line& line : terrain->lines) {
            Intersection intersection{};
            intersection.type = IntersectionLine;
            intersection.t.line = line;
            WorldForAllIntersections(terrain->world, &intersection, Count, &hits);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    // Comparable with the other benchmark's counter: differing values mean the two ways found
    // different hits.
    state.counters["HitsPerQuery"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * kLines);
}
BENCHMARK(BM_LineQueriesThroughTrees)->Unit(benchmark::kMicrosecond);

void BM_LineQueriesOverEveryTriangle(benchmark::State& state) {
    Terrain* terrain = TheTerrain();
    if (terrain->world == nullptr) {
        state.SkipWithError("the engine did not start");
        return;
    }
    std::int64_t hits = 0;
    for (auto _ : state) {
        for (const Line& line : terrain->lines) {
            const Vector3 delta = Vector3Sub(line.end, line.start);
            for (const WorldSector* sector : terrain->sectors) {
                for (std::int32_t t = 0; t < sector->numTriangles; ++t) {
                    const std::uint16_t* v = sector->triangles[t].vertex;
                    float fraction = 0.0f;
                    // Adding the result to the hits also keeps the test from being optimised away;
                    // the fraction is not used.
                    hits += TriangleIntersectLine(&line.start, &delta, &sector->positions[v[0]],
                                                  &sector->positions[v[1]], &sector->positions[v[2]], &fraction);
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["HitsPerQuery"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * kLines);
}
BENCHMARK(BM_LineQueriesOverEveryTriangle)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double trees = reporter.times["BM_LineQueriesThroughTrees"];
    const double every = reporter.times["BM_LineQueriesOverEveryTriangle"];
    // Both times must be positive, which also rules out a division by zero. With 5,000 against 200
    // it prints 25.0.
    if (trees > 0.0 && every > 0.0) {
        std::printf("speed-up of the trees over every triangle: %.1f\n", every / trees);
    }
    benchmark::Shutdown();
    return 0;
}
