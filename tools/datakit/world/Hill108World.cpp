#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/painting/ProceduralNoise.h"
#include "tools/datakit/world/GroundTextures.h"
#include "tools/datakit/world/KitHedgerows.h"
#include "tools/datakit/world/KitLand.h"
#include "tools/datakit/world/KitTrees.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

namespace datakit {

namespace {

constexpr float kRoadX = 180.0f;
constexpr float kRoadHalfWidth = 10.0f;
constexpr float kStreamZ = 305.0f;
constexpr float kStreamEndX = 120.0f;
constexpr float kHouseX = 245.0f;
constexpr float kHouseZ = 75.0f;

// West of the road meadows either side of a ploughed field on the hillside and pasture down by the stream; east of it
// wheat about the orchard's grass north of the farm, meadow and pasture on the hill's shoulder and ploughland beyond.
GroundKind Field(float x, float z) {
    if (x < kRoadX) {
        if (z >= 130.0f && z < 210.0f) {
            return GroundKind::Ploughed;
        }
        return z < 290.0f ? GroundKind::Meadow : GroundKind::Pasture;
    }
    if (z < 140.0f) {
        return x >= 200.0f && x < 250.0f && z >= 90.0f ? GroundKind::Pasture : GroundKind::Wheat;
    }
    if (z < 240.0f) {
        return x < 235.0f ? GroundKind::Meadow : GroundKind::Pasture;
    }
    return GroundKind::Ploughed;
}

std::uint32_t GroundAt(float x, float z) {
    std::uint32_t ground = FieldColour(Field, x, z);
    // The farmyard about the house, its edge trodden unevenly, and the track from it to the road.
    const float yard = std::max(std::fabs(x - kHouseX), std::fabs(z - kHouseZ));
    if (yard < 22.0f && yard < 18.0f + 4.0f * FractalNoise(x / 9.0f, z / 9.0f, 5u, 2)) {
        ground = GroundColour(GroundKind::Yard, x, z);
    }
    if (x > kRoadX && x < kHouseX && std::fabs(z - kHouseZ) < 4.0f) {
        ground = RoadColour(x, z - kHouseZ, 3.0f, ground);
    }
    // The stream running in from the west, in its muddy banks.
    const float stream = std::fabs(z - kStreamZ);
    if (x < kStreamEndX + 6.0f && stream < 8.0f) {
        const float end = std::max(0.0f, x - kStreamEndX);
        ground = stream + end < 4.0f ? GroundColour(GroundKind::Water, x, z)
                                     : (stream + end < 8.0f ? GroundColour(GroundKind::Bank, x, z) : ground);
    }
    ground = CraterColour(std::hypot(x - 90.0f, z - 90.0f), 4.0f, ground);
    if (std::fabs(x - kRoadX) < 1.2f * kRoadHalfWidth) {
        ground = RoadColour(z, x - kRoadX, kRoadHalfWidth, ground);
    }
    return ground;
}

} // namespace

WldLand Hill108Land() {
    return KitLand(Hill108Height, GroundAt);
}

namespace {

constexpr std::int32_t kCells = 144;
constexpr float kCellSize = 2.5f;

// Cells from (left, top) up to, not including, (right, bottom) become `element`.
void Paint(std::vector<std::uint32_t>& cells, std::int32_t left, std::int32_t top, std::int32_t right,
           std::int32_t bottom, std::uint32_t element) {
    for (std::int32_t row = top; row < bottom; ++row) {
        for (std::int32_t column = left; column < right; ++column) {
            cells[static_cast<std::size_t>(row * kCells + column)] = element;
        }
    }
}

std::int32_t Cell(float world) {
    return static_cast<std::int32_t>(world / kCellSize);
}

std::vector<std::uint32_t> TerrainCells() {
    std::vector<std::uint32_t> cells(static_cast<std::size_t>(kCells * kCells), Hill108Ground);
    Paint(cells, Cell(170.0f), 0, Cell(190.0f), kCells, Hill108Road);
    Paint(cells, Cell(230.0f), Cell(60.0f), Cell(260.0f), Cell(90.0f), Hill108House);
    Paint(cells, 0, Cell(300.0f), Cell(120.0f), Cell(310.0f), Hill108Water);
    Paint(cells, Cell(85.0f), Cell(85.0f), Cell(95.0f), Cell(95.0f), Hill108Crater);
    Paint(cells, Cell(260.0f), Cell(60.0f), Cell(265.0f), Cell(90.0f), Hill108Rubble);
    Paint(cells, Cell(50.0f), Cell(100.0f), Cell(150.0f), Cell(102.5f), Hill108Fence);
    return cells;
}

constexpr std::int32_t kElementTypes = 60;
constexpr std::int32_t kElementValues = 51;
constexpr std::int32_t kHeightValue = 8;
constexpr std::int32_t kEighths = 8;

std::string ElementName(std::int32_t type) {
    switch (type) {
        case Hill108Ground:
            return "Ground";
        case Hill108Road:
            return "Road";
        case Hill108House:
            return "House";
        case Hill108Water:
            return "Water";
        case Hill108Crater:
            return "Crater";
        case Hill108Rubble:
            return "Rubble";
        case Hill108Fence:
            return "Fence";
        default:
            return "Element " + std::to_string(type);
    }
}

std::uint32_t ElementColour(std::int32_t type) {
    switch (type) {
        case Hill108Ground:
            return 0x4C8C3C;
        case Hill108Road:
            return 0x8C7850;
        case Hill108House:
            return 0xB03020;
        case Hill108Water:
            return 0x3050C0;
        default:
            return static_cast<std::uint32_t>(type) * 0x080808;
    }
}

WldDividerPoint WallPoint(float z) {
    return KitWallPoint({120.0f, Hill108Height(120.0f, z), z});
}

} // namespace

namespace {

// The battles' deployment zones lie along every edge of the map, and their victory locations about the summit, the
// farm and the fields: hedgerows keep 90 units from the edges.
constexpr float kHedgeAreaFirst = 90.0f;
constexpr float kHedgeAreaLast = 270.0f;

// The road's banks, the fields' edges (`Field`) and the orchard's.
std::vector<Hedgeline> Hedgelines() {
    constexpr float kWestBank = kRoadX - kRoadHalfWidth - 6.0f;
    constexpr float kEastBank = kRoadX + kRoadHalfWidth + 6.0f;
    return {{{kWestBank, kHedgeAreaFirst}, {kWestBank, kHedgeAreaLast}},
            {{kEastBank, kHedgeAreaFirst}, {kEastBank, kHedgeAreaLast}},
            {{kHedgeAreaFirst, 130.0f}, {kWestBank, 130.0f}},
            {{kHedgeAreaFirst, 210.0f}, {kWestBank, 210.0f}},
            {{kEastBank, 140.0f}, {kHedgeAreaLast, 140.0f}},
            {{kEastBank, 240.0f}, {kHedgeAreaLast, 240.0f}},
            {{235.0f, 140.0f}, {235.0f, 240.0f}},
            {{250.0f, kHedgeAreaFirst}, {250.0f, 140.0f}}};
}

} // namespace

std::vector<WldTree> Hill108Trees() {
    std::vector<WldTree> trees = {{40.0f, 40.0f, kKitOakKind},   {60.0f, 320.0f, kKitCopperBeechKind},
                                  {300.0f, 300.0f, kKitFirKind}, {320.0f, 40.0f, kKitGrassKind},
                                  {140.0f, 60.0f, kKitOakKind},  {210.0f, 230.0f, kKitCopperBeechKind},
                                  {110.0f, 250.0f, kKitFirKind}};
    const HedgeGround ground{kHedgeAreaFirst,
                             kHedgeAreaFirst,
                             kHedgeAreaLast,
                             kHedgeAreaLast,
                             {{55.0f, 15.0f}, {185.0f, 185.0f}, {275.0f, 105.0f}, {85.0f, 255.0f}, {175.0f, 65.0f}},
                             TerrainCells()};
    const std::vector<WldTree> hedges = Hedgerows(Hedgelines(), ground);
    trees.insert(trees.end(), hedges.begin(), hedges.end());
    // The farm's orchard north of the house, oaks along the road and copper beeches on the stream's bank.
    for (std::int32_t k = 0; k < 12; ++k) {
        trees.push_back(
            {210.0f + 11.0f * static_cast<float>(k % 4), 98.0f + 13.0f * static_cast<float>(k / 4), kKitOakKind});
    }
    for (const auto& [x, z] : {std::pair{160.0f, 30.0f}, {200.0f, 45.0f}, {160.0f, 285.0f}, {200.0f, 300.0f}}) {
        trees.push_back({x, z, kKitOakKind});
    }
    for (float x = 20.0f; x <= 100.0f; x += 40.0f) {
        trees.push_back({x, kStreamZ - 11.0f, kKitCopperBeechKind});
    }
    // Barbed wire across the road and grass on the meadows.
    for (float x = 165.0f; x <= 195.0f; x += 3.0f) {
        trees.push_back({x, 20.0f, kKitWireKind});
    }
    for (std::int32_t k = 0; k < 12; ++k) {
        trees.push_back({250.0f + 8.0f * static_cast<float>(k % 4), 160.0f + 10.0f * static_cast<float>(k / 4),
                         kKitGrassKind + k % 4});
    }
    return trees;
}

float Hill108Height(float x, float z) {
    constexpr float kPeak = 30.0f;
    constexpr float kBase = 2.0f;
    constexpr float kSpread = 2.0f * 70.0f * 70.0f;
    const float dx = x - 180.0f;
    const float dz = z - 170.0f;
    return kBase + kPeak * std::exp(-(dx * dx + dz * dz) / kSpread);
}

WldSettings Hill108Settings() {
    WldSettings settings;
    settings.fogColour = {150, 180, 210};
    settings.ambient = {0.4f, 0.4f, 0.4f};
    settings.sun = {0.9f, 0.85f, 0.7f};
    // Found through the texture folders, which hold the sky's pictures in their "Sky" folder.
    settings.cloud = "hill108_clouds.bmp";
    settings.background = "hill108_sky.bmp";
    settings.horizon = "hill108_horizon.bmp";
    return settings;
}

std::string Hill108TerrainLogicPayload() {
    return WldTerrainLogicPayload(kCells, kCells, {0.0f, 0.0f, 0.0f}, TerrainCells());
}

std::vector<std::uint32_t> Hill108TerrainCells() {
    return TerrainCells();
}

std::vector<WldLight> Hill108Lights() {
    std::vector<WldLight> lights = {KitSun({0.9f, 0.85f, 0.7f, 1.0f}, {0.5f, -1.0f, 0.5f})};
    // Lamps on either side of the road.
    for (const auto& [name, x, z] :
         {std::tuple{"Road lamp west", 165.0f, 110.0f}, {"Road lamp east", 195.0f, 220.0f}}) {
        lights.push_back(KitLamp(name, {x, Hill108Height(x, z), z}));
    }
    return lights;
}

std::string Hill108World() {
    const float houseY = Hill108Height(245.0f, 75.0f);
    std::string bytes = WldHeaderChunk(2);
    bytes += WldSettingsChunk(Hill108Settings());
    bytes += WldChunk(25, WldLandPayload(Hill108Land()));
    bytes += WldChunk(13, Hill108TerrainLogicPayload());
    bytes += WldChunk(23, WldLightsPayload(0, {0.4f, 0.4f, 0.4f, 1.0f}, Hill108Lights()));
    bytes += WldChunk(8, WldDividerPayload(0, 0.3f, 1.5f, "wall.bmp", {WallPoint(200.0f), WallPoint(260.0f)}));
    bytes += WldChunk(21, WldPlacementPayload({{"1234567house_vm_01.DFF", 0.0f, {245.0f, houseY, 75.0f}}}));
    bytes += WldChunk(
        29, WldPlacementPayload({{"1234567water_2.DFF", 0.0f, {60.0f, 1.0f, 305.0f}},
                                 {"1234567bush_01.dff", 0.0f, {215.0f, Hill108Height(215.0f, 75.0f), 75.0f}}}));
    bytes += WldChunk(19, WldTreesPayload(Hill108Trees()));
    bytes += WldEndChunk();
    return bytes;
}

std::string TerrainElementsFile() {
    // The element table of the terrain-logic grid: its lines start after the one that begins with '&' and end at
    // the first that begins with '#'. The element's height (value 8, in eighths) is 1 unit.
    std::string text = "0\tElements\r\nMap elements\r\nName\tValues\r\n&\r\n";
    for (std::int32_t type = 0; type < kElementTypes; ++type) {
        text.append(ElementName(type));
        for (std::int32_t value = 0; value < kElementValues; ++value) {
            text.append("\t").append(std::to_string(value == kHeightValue ? kEighths : 0));
        }
        text.append("\r\n");
    }
    return text.append("#\r\n");
}

std::string TerrainColorsFile() {
    std::string text = "# Debug colours of the terrain-logic elements, one line each: red green blue\r\n";
    for (std::int32_t type = 0; type < kElementTypes; ++type) {
        const std::uint32_t colour = ElementColour(type);
        text.append(std::to_string(colour >> 16 & 0xFF)).append(" ");
        text.append(std::to_string(colour >> 8 & 0xFF)).append(" ");
        text.append(std::to_string(colour & 0xFF)).append("\r\n");
    }
    return text;
}

} // namespace datakit
