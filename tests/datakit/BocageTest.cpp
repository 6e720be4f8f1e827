#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/scenarios/BridgeheadOperation.h"
#include "tools/datakit/scenarios/Hill108Battles.h"
#include "tools/datakit/world/Hill115World.h"
#include "tools/datakit/world/KitTrees.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace datakit {
namespace {

constexpr std::int32_t kCells = 144;
constexpr float kCellSize = 2.5f;
// The battles' map cells, 10 units square.
constexpr float kMapCellSize = 10.0f;

// A line from point to point, x and z.
using Line = std::vector<std::array<float, 2>>;

// The line x = f(z) from z `from` to `to`.
template <typename F>
Line AlongZ(F x, float from, float to) {
    Line line;
    for (float z = from; z <= to; z += 5.0f) {
        line.push_back({x(z), z});
    }
    return line;
}

struct WorldCase {
    const char* name;
    std::vector<WldTree> trees;
    std::vector<std::uint32_t> cells;
    // Field edges a hedgerow closes.
    std::vector<Line> fieldEdges;
    // Where a road or a stream meets a hedgerow's line: a gate stays open there.
    std::vector<std::array<float, 2>> crossings;
};

std::vector<WorldCase> Worlds() {
    const auto westMeadow = [](float z) { return Hill115StreamX(z) - 40.0f; };
    const auto eastMeadow = [](float z) { return Hill115StreamX(z) + 40.0f; };
    return {{"Hill 108",
             Hill108Trees(),
             Hill108TerrainCells(),
             {{{90, 130}, {160, 130}}, {{200, 140}, {270, 140}}, {{200, 240}, {270, 240}}, {{164, 90}, {164, 170}}},
             {}},
            {"Hill 115",
             Hill115Trees(),
             Hill115TerrainCells(),
             {AlongZ(westMeadow, 20, 100), AlongZ(eastMeadow, 240, 330), {{90, 45}, {125, 45}, {125, 170}}},
             {{westMeadow(220), 220}, {eastMeadow(220), 220}, {Hill115StreamX(210), 210}}}};
}

std::vector<WldTree> HedgesOf(const std::vector<WldTree>& trees) {
    std::vector<WldTree> hedges;
    for (const WldTree& tree : trees) {
        if (tree.kind == kKitHedgeKind) {
            hedges.push_back(tree);
        }
    }
    return hedges;
}

bool HedgeWithin(const std::vector<WldTree>& hedges, float x, float z, float distance) {
    for (const WldTree& hedge : hedges) {
        if (std::hypot(hedge.x - x, hedge.z - z) < distance) {
            return true;
        }
    }
    return false;
}

// Along each field edge the bushes stand close enough to read as one wall, broken only by a few gates; where a road
// or a stream crosses a hedgerow's line the way stays open.
TEST(BocageTest, HedgerowsCloseTheFieldsWithGatesWhereTheRoadsCross) {
    for (const WorldCase& world : Worlds()) {
        const std::vector<WldTree> hedges = HedgesOf(world.trees);
        for (const Line& edge : world.fieldEdges) {
            std::int32_t walled = 0;
            std::int32_t steps = 0;
            for (std::size_t k = 1; k < edge.size(); ++k) {
                const auto [fromX, fromZ] = edge[k - 1];
                const auto [toX, toZ] = edge[k];
                const float length = std::hypot(toX - fromX, toZ - fromZ);
                for (float along = 0.0f; along < length; along += 1.0f, ++steps) {
                    const float t = along / length;
                    walled += HedgeWithin(hedges, fromX + t * (toX - fromX), fromZ + t * (toZ - fromZ), 4.0f) ? 1 : 0;
                }
            }
            EXPECT_GT(walled, steps * 3 / 4) << world.name << " edge from " << edge[0][0] << ", " << edge[0][1];
        }
        for (const auto& [x, z] : world.crossings) {
            EXPECT_FALSE(HedgeWithin(hedges, x, z, 8.0f)) << world.name << " crossing at " << x << ", " << z;
        }
    }
}

// Bushes, trees and grass stand on open ground; only the barbed wire is strung across the road.
TEST(BocageTest, NoTreeStandsOnARoadAStreamOrAHouse) {
    for (const WorldCase& world : Worlds()) {
        for (const WldTree& tree : world.trees) {
            if (tree.kind == kKitWireKind) {
                continue;
            }
            const auto column = static_cast<std::int32_t>(tree.x / kCellSize);
            const auto row = static_cast<std::int32_t>(tree.z / kCellSize);
            ASSERT_TRUE(column >= 0 && column < kCells && row >= 0 && row < kCells) << world.name;
            const std::uint32_t element = world.cells[static_cast<std::size_t>(row * kCells + column)];
            EXPECT_TRUE(element != Hill108Road && element != Hill108Water && element != Hill108House)
                << world.name << " tree of kind " << tree.kind << " at " << tree.x << ", " << tree.z;
        }
    }
}

// Hedgerows leave the Hill 108 battles' deployment zones and victory locations open.
TEST(BocageTest, HedgerowsKeepOffTheBattlesGround) {
    const std::vector<WldTree> hedges = HedgesOf(Hill108Trees());
    for (const BattleSample& battle : {Hill108Battle("Hill 108", 1), Hill108SmallBattle(), StandBattle()}) {
        for (const std::vector<GridCell>& zone : battle.controlZones) {
            for (const GridCell& cell : zone) {
                const auto x = static_cast<float>(cell.column) * kMapCellSize;
                const auto z = static_cast<float>(cell.row) * kMapCellSize;
                for (const WldTree& hedge : hedges) {
                    EXPECT_FALSE(hedge.x >= x && hedge.x < x + kMapCellSize && hedge.z >= z &&
                                 hedge.z < z + kMapCellSize)
                        << battle.name << " hedge at " << hedge.x << ", " << hedge.z;
                }
            }
        }
        for (const VictoryLocationSample& location : battle.victoryLocations) {
            const auto x = (static_cast<float>(location.cell.column) + 0.5f) * kMapCellSize;
            const auto z = (static_cast<float>(location.cell.row) + 0.5f) * kMapCellSize;
            EXPECT_FALSE(HedgeWithin(hedges, x, z, 15.0f)) << battle.name << " location at " << x << ", " << z;
        }
    }
}

} // namespace
} // namespace datakit
