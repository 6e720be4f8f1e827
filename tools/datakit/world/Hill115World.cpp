#include "tools/datakit/world/Hill115World.h"

#include "tools/datakit/painting/ProceduralNoise.h"
#include "tools/datakit/world/GroundTextures.h"
#include "tools/datakit/world/KitHedgerows.h"
#include "tools/datakit/world/KitLand.h"
#include "tools/datakit/world/KitTrees.h"

#include <algorithm>
#include <cmath>

namespace datakit {
namespace {

constexpr std::int32_t kCells = 144;
constexpr float kCellSize = 2.5f;
constexpr float kWorldSide = 360.0f;
constexpr float kStreamHalfWidth = 4.0f;
constexpr float kRoadHalfWidth = 5.0f;
constexpr float kHouseHalfSide = 15.0f;
// The pond model's square, laid along the stream one after another.
constexpr float kPondSide = 20.0f;

float Bell(float distanceSquared, float spread) {
    return std::exp(-distanceSquared / (2.0f * spread * spread));
}

bool InHouse(float x, float z) {
    for (const auto& [houseX, houseZ] : kHill115Houses) {
        if (std::fabs(x - houseX) < kHouseHalfSide && std::fabs(z - houseZ) < kHouseHalfSide) {
            return true;
        }
    }
    return false;
}

std::uint32_t ElementAt(float x, float z) {
    // The road fords the stream, so it is painted over the water.
    if (std::fabs(z - kHill115RoadZ) < kRoadHalfWidth) {
        return Hill108Road;
    }
    if (std::fabs(x - Hill115StreamX(z)) < kStreamHalfWidth) {
        return Hill108Water;
    }
    if (InHouse(x, z)) {
        return Hill108House;
    }
    // Rubble beside the first farmhouse, the orchard's fence, and a shell hole on the crest's flank.
    const auto& [farmX, farmZ] = kHill115Houses[0];
    if (x >= farmX + kHouseHalfSide && x < farmX + kHouseHalfSide + 5.0f && std::fabs(z - farmZ) < kHouseHalfSide) {
        return Hill108Rubble;
    }
    if (z >= 292.5f && z < 295.0f && x >= 235.0f && x < 300.0f) {
        return Hill108Fence;
    }
    const float craterX = x - 100.0f;
    const float craterZ = z - 150.0f;
    if (craterX * craterX + craterZ * craterZ < 25.0f) {
        return Hill108Crater;
    }
    return Hill108Ground;
}

WldDividerPoint WallPoint(float x, float z) {
    return KitWallPoint({x, Hill115Height(x, z), z});
}

// The meadows' edge, `kMeadowHalfWidth` from the stream's middle.
constexpr float kMeadowHalfWidth = 40.0f;

// Meadows along the valley's floor; west of them wheat, the firs' shaded ground over the crest and ploughland north
// of the road; east of them ploughland, the farm's meadow and the orchard's grass.
GroundKind Field(float x, float z) {
    const float fromStream = x - Hill115StreamX(z) + 6.0f * (ValueNoise(z / 30.0f, 0.0f, 9u) - 0.5f);
    if (std::fabs(fromStream) < kMeadowHalfWidth) {
        return GroundKind::Meadow;
    }
    if (fromStream < 0.0f) {
        if (x < 125.0f && z > 45.0f && z < 170.0f) {
            return GroundKind::Pasture;
        }
        return z < kHill115RoadZ ? GroundKind::Wheat : GroundKind::Ploughed;
    }
    if (z < 130.0f) {
        return GroundKind::Ploughed;
    }
    return z < 290.0f ? GroundKind::Meadow : GroundKind::Pasture;
}

std::uint32_t GroundAt(float x, float z) {
    std::uint32_t ground = FieldColour(Field, x, z);
    for (const auto& [houseX, houseZ] : kHill115Houses) {
        const float yard = std::max(std::fabs(x - houseX), std::fabs(z - houseZ));
        if (yard < kHouseHalfSide + 8.0f &&
            yard < kHouseHalfSide + 4.0f + 4.0f * FractalNoise(x / 9.0f, z / 9.0f, 5u, 2)) {
            ground = GroundColour(GroundKind::Yard, x, z);
        }
    }
    const float stream = std::fabs(x - Hill115StreamX(z));
    if (stream < kStreamHalfWidth) {
        ground = GroundColour(GroundKind::Water, x, z);
    } else if (stream < 2.0f * kStreamHalfWidth) {
        ground = GroundColour(GroundKind::Bank, x, z);
    }
    ground = CraterColour(std::hypot(x - 100.0f, z - 150.0f), 4.0f, ground);
    if (std::fabs(z - kHill115RoadZ) < 1.2f * kRoadHalfWidth) {
        ground = RoadColour(x, z - kHill115RoadZ, kRoadHalfWidth, ground);
    }
    return ground;
}

std::vector<WldLight> Lights() {
    // A lamp in the farmyard between the houses.
    return {KitSun({0.95f, 0.9f, 0.75f, 1.0f}, {-0.4f, -1.0f, 0.6f}),
            KitLamp("Farm lamp", {295.0f, Hill115Height(295.0f, 200.0f), 200.0f})};
}

WldSettings Settings() {
    WldSettings settings;
    settings.fogColour = {170, 175, 190};
    settings.ambient = {0.45f, 0.45f, 0.45f};
    settings.sun = {0.95f, 0.9f, 0.75f};
    settings.sunDirection = {-0.4f, -1.0f, 0.6f};
    // Hill 108's sky, from the texture folders' "Sky" folder.
    settings.cloud = "hill108_clouds.bmp";
    settings.background = "hill108_sky.bmp";
    settings.horizon = "hill108_horizon.bmp";
    return settings;
}

std::vector<WldPlacement> Houses() {
    std::vector<WldPlacement> houses;
    for (const auto& [x, z] : kHill115Houses) {
        houses.push_back({"1234567house_vm_01.DFF", 0.0f, {x, Hill115Height(x, z), z}});
    }
    return houses;
}

// The stream's water, pond after pond along it, leaving the ford dry; and a bush by the mill.
std::vector<WldPlacement> Scenery() {
    std::vector<WldPlacement> scenery;
    for (float z = kPondSide / 2.0f; z < 360.0f; z += kPondSide) {
        if (std::fabs(z - kHill115RoadZ) < kPondSide) {
            continue;
        }
        const float x = Hill115StreamX(z);
        scenery.push_back({"1234567water_2.DFF", 0.0f, {x, Hill115Height(x, z) - 1.0f, z}});
    }
    scenery.push_back({"1234567bush_01.dff", 0.0f, {150.0f, Hill115Height(150.0f, 280.0f), 280.0f}});
    return scenery;
}

// The battles' deployment zones lie along the west and east edges, their victory locations at the ford, on the crest
// and in the orchard: hedgerows keep 90 units from those edges.
constexpr float kHedgeAreaWest = 90.0f;
constexpr float kHedgeAreaEast = 270.0f;

float WestMeadowEdge(float z) {
    return Hill115StreamX(z) - kMeadowHalfWidth;
}

float EastMeadowEdge(float z) {
    return Hill115StreamX(z) + kMeadowHalfWidth;
}

// The meadows' edges either side of the valley, the road's banks, the pasture's edges west of the valley and the
// edges of the farm's meadow east of it (`Field`).
std::vector<Hedgeline> Hedgelines() {
    constexpr float kSouthBank = kHill115RoadZ - kRoadHalfWidth - 5.0f;
    constexpr float kNorthBank = kHill115RoadZ + kRoadHalfWidth + 5.0f;
    return {HedgelineAlongZ(WestMeadowEdge, 0.0f, kWorldSide),
            HedgelineAlongZ(EastMeadowEdge, 0.0f, kWorldSide),
            {{kHedgeAreaWest, kSouthBank}, {kHedgeAreaEast, kSouthBank}},
            {{kHedgeAreaWest, kNorthBank}, {kHedgeAreaEast, kNorthBank}},
            {{kHedgeAreaWest, 45.0f}, {125.0f, 45.0f}, {125.0f, 170.0f}, {kHedgeAreaWest, 170.0f}},
            {{EastMeadowEdge(130.0f), 130.0f}, {kHedgeAreaEast, 130.0f}},
            {{EastMeadowEdge(290.0f), 290.0f}, {kHedgeAreaEast, 290.0f}}};
}

} // namespace

float Hill115StreamX(float z) {
    return 185.0f + 28.0f * std::sin(z / 55.0f);
}

float Hill115Height(float x, float z) {
    const float fromStream = x - Hill115StreamX(z);
    const float distance = fromStream * fromStream;
    // The valley's floor at 4 units rising to 20 on either side, the stream's bed cut 2.5 into it, and the crest.
    const float valley = 4.0f + 16.0f * (1.0f - Bell(distance, 55.0f));
    const float bed = 2.5f * Bell(distance, kStreamHalfWidth);
    const float crestX = x - kHill115Crest[0];
    const float crestZ = z - kHill115Crest[1];
    return valley - bed + 24.0f * Bell(crestX * crestX + crestZ * crestZ, 45.0f);
}

WldLand Hill115Land() {
    return KitLand(Hill115Height, GroundAt);
}

std::vector<std::uint32_t> Hill115TerrainCells() {
    std::vector<std::uint32_t> cells;
    cells.reserve(static_cast<std::size_t>(kCells * kCells));
    for (std::int32_t row = 0; row < kCells; ++row) {
        for (std::int32_t column = 0; column < kCells; ++column) {
            cells.push_back(ElementAt((static_cast<float>(column) + 0.5f) * kCellSize,
                                      (static_cast<float>(row) + 0.5f) * kCellSize));
        }
    }
    return cells;
}

std::vector<WldTree> Hill115Trees() {
    std::vector<WldTree> trees;
    // Firs over the crest's slopes, leaving its top clear.
    for (std::int32_t i = 0; i < 6; ++i) {
        for (std::int32_t j = 0; j < 8; ++j) {
            const float x = 45.0f + 14.0f * static_cast<float>(i) + static_cast<float>((i * 7 + j * 3) % 5 - 2);
            const float z = 60.0f + 14.0f * static_cast<float>(j) + static_cast<float>((i * 3 + j * 5) % 5 - 2);
            if (std::hypot(x - kHill115Crest[0], z - kHill115Crest[1]) > 20.0f) {
                trees.push_back({x, z, kKitFirKind});
            }
        }
    }
    const HedgeGround ground{
        kHedgeAreaWest,       0.0f, kHedgeAreaEast, kWorldSide, {{165.0f, 225.0f}, {75.0f, 115.0f}, {265.0f, 325.0f}},
        Hill115TerrainCells()};
    const std::vector<WldTree> hedges = Hedgerows(Hedgelines(), ground);
    trees.insert(trees.end(), hedges.begin(), hedges.end());
    // The farm's orchard south of its fence, oaks along the road west of the ford, bushes on the stream's banks.
    for (std::int32_t k = 0; k < 20; ++k) {
        trees.push_back({240.0f + 12.0f * static_cast<float>(k % 5), 302.0f + 12.0f * static_cast<float>(k / 5),
                         kKitCopperBeechKind});
    }
    for (float x = 20.0f; x <= 140.0f; x += 30.0f) {
        trees.push_back({x, kHill115RoadZ + 12.0f, kKitOakKind});
    }
    for (float z = 20.0f; z < 350.0f; z += 12.0f) {
        if (std::fabs(z - kHill115RoadZ) > 15.0f) {
            const float side = static_cast<std::int32_t>(z) % 24 < 12 ? -8.0f : 8.0f;
            trees.push_back({Hill115StreamX(z) + side, z, kKitHedgeKind});
        }
    }
    // Wire across the road east of the ford and grass on the eastern meadow.
    for (float z = kHill115RoadZ - 8.0f; z <= kHill115RoadZ + 8.0f; z += 3.0f) {
        trees.push_back({240.0f, z, kKitWireKind});
    }
    for (std::int32_t k = 0; k < 12; ++k) {
        trees.push_back({320.0f + 8.0f * static_cast<float>(k % 4), 60.0f + 10.0f * static_cast<float>(k / 4),
                         kKitGrassKind + k % 4});
    }
    return trees;
}

std::string Hill115World() {
    std::string bytes = WldHeaderChunk(2);
    bytes += WldSettingsChunk(Settings());
    bytes += WldChunk(25, WldLandPayload(Hill115Land()));
    bytes += WldChunk(13, WldTerrainLogicPayload(kCells, kCells, {0.0f, 0.0f, 0.0f}, Hill115TerrainCells()));
    bytes += WldChunk(23, WldLightsPayload(0, {0.45f, 0.45f, 0.45f, 1.0f}, Lights()));
    // A stone wall along the farmyard's east side.
    bytes += WldChunk(
        8, WldDividerPayload(0, 0.3f, 1.5f, "wall.bmp", {WallPoint(320.0f, 140.0f), WallPoint(320.0f, 185.0f)}));
    bytes += WldChunk(21, WldPlacementPayload(Houses()));
    bytes += WldChunk(29, WldPlacementPayload(Scenery()));
    bytes += WldChunk(19, WldTreesPayload(Hill115Trees()));
    bytes += WldEndChunk();
    return bytes;
}

} // namespace datakit
