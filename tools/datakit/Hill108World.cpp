/*
 * Computes a small world of 360 x 360 units from formulas and fixed positions, and joins its parts
 * into one world file. Hill108Height is the shared source of height: the tiles' vertices, the
 * height field, the wall, the house, the bush and the lamps take their y from it, so they agree
 * with the ground. The terrain-logic cells are a second, finer grid over the same area.
 * Hill108World wraps each part's payload in a numbered chunk between the header and the end chunk.
 * The two text tables at the end describe the element types those cells use.
 */
#include "tools/datakit/KitTrees.h"
#include "tools/datakit/TestPictures.h"
#include "tools/datakit/WorldFileKit.h"

#include <cmath>
#include <string>
#include <tuple>

namespace datakit {
namespace {

constexpr std::int32_t kTiles = 2;
constexpr std::int32_t kTileVertices = 19;
constexpr float kTileSize = 180.0f;
constexpr float kSpacing = 10.0f;
// Neighbouring tiles share their edge vertices, so 2 tiles of 19 make 2 * 18 + 1 = 37 heights a
// side, with 36 gaps of 10 units between them.
constexpr std::int32_t kHeights = kTiles * (kTileVertices - 1) + 1;
// 144 cells of 2.5 units span 360 units, the same as 2 tiles of 180. Change the sizes together, or
// the cells no longer cover the land exactly.
constexpr std::int32_t kCells = 144;
constexpr float kCellSize = 2.5f;
constexpr std::array<std::int32_t, 3> kTextureSides = {128, 64, 32};

float HeightAt(std::int32_t column, std::int32_t row) {
    return Hill108Height(static_cast<float>(column) * kSpacing, static_cast<float>(row) * kSpacing);
}

// Takes land-wide grid indices, not indices within a tile. Two tiles that meet thus compute the
// same position and normal for a shared vertex, and no seam shows. At the land's edge the
// neighbours lie outside the grid, which works because the height is a formula and not a lookup.
WldVertex VertexAt(std::int32_t column, std::int32_t row) {
    // The normal of the ground's slope from the neighbouring heights.
    const float dx = HeightAt(column + 1, row) - HeightAt(column - 1, row);
    const float dz = HeightAt(column, row + 1) - HeightAt(column, row - 1);
    // The height differences span two spacings, so the unscaled normal is (-dx, 2 * kSpacing,
    // -dz), and 4 * kSpacing * kSpacing is its middle part squared. The length is at least 20, so
    // the divisions below cannot be by zero; level ground gives (0, 1, 0).
    const float length = std::sqrt(dx * dx + 4.0f * kSpacing * kSpacing + dz * dz);
    return {static_cast<float>(column) * kSpacing,
            HeightAt(column, row),
            static_cast<float>(row) * kSpacing,
            -dx / length,
            2.0f * kSpacing / length,
            -dz / length};
}

WldTile Tile(std::int32_t column, std::int32_t row) {
    WldTile tile;
    tile.column = column;
    tile.row = row;
    tile.origin = {static_cast<float>(column) * kTileSize, 0.0f, static_cast<float>(row) * kTileSize};
    // Alternates the two textures like a chessboard. The result, 0 or 1, must stay a valid entry
    // of the list that Hill108Land fills.
    tile.textureEntry = (column + row) % 2;
    WldTileLevel level;
    // Runs row by row: n = 20 is column 1, row 1 of the tile. In tile column 1 that is land column
    // 18 + 1 = 19, at x = 190, so the vertices hold world positions and not offsets from the
    // tile's origin.
    for (std::int32_t n = 0; n < kTileVertices * kTileVertices; ++n) {
        level.vertices.push_back(
            VertexAt(column * (kTileVertices - 1) + n % kTileVertices, row * (kTileVertices - 1) + n / kTileVertices));
    }
    for (std::int32_t r = 0; r + 1 < kTileVertices; ++r) {
        for (std::int32_t c = 0; c + 1 < kTileVertices; ++c) {
            const auto n = static_cast<std::uint16_t>(r * kTileVertices + c);
            const std::uint16_t across = kTileVertices;
            // Two triangles per square, wound the same way and sharing the diagonal: the first
            // square gives 0, 19, 20 and 20, 1, 0. The highest index is 19 * 19 - 1 = 360, well
            // within 16 bits.
            level.indices.insert(level.indices.end(),
                                 {n, static_cast<std::uint16_t>(n + across), static_cast<std::uint16_t>(n + across + 1),
                                  static_cast<std::uint16_t>(n + across + 1), static_cast<std::uint16_t>(n + 1), n});
        }
    }
    // The lower levels of detail repeat the full one.
    tile.levels = {level, level, level};
    return tile;
}

WldTextureEntry TextureEntry(std::int32_t id, const char* label, std::uint32_t colour) {
    WldTextureEntry entry;
    entry.id = id;
    // Draws the picture anew at each side, largest first, instead of scaling one down, so the
    // label is drawn for each size.
    for (std::size_t size = 0; size < kTextureSides.size(); ++size) {
        entry.sizes[size] = LandTextureOf(LabelledPicture(label, kTextureSides[size], kTextureSides[size], colour));
    }
    return entry;
}

} // namespace

WldLand Hill108Land() {
    WldLand land;
    land.tilesAcross = kTiles;
    land.tilesDown = kTiles;
    land.heightField.columns = kHeights;
    land.heightField.rows = kHeights;
    for (std::int32_t row = 0; row < kHeights; ++row) {
        for (std::int32_t column = 0; column < kHeights; ++column) {
            // Stored row by row, so the height of (column, row) is at row * 37 + column. The tiles
            // below follow the same order.
            land.heightField.heights.push_back(HeightAt(column, row));
        }
    }
    for (std::int32_t row = 0; row < kTiles; ++row) {
        for (std::int32_t column = 0; column < kTiles; ++column) {
            land.tiles.push_back(Tile(column, row));
        }
    }
    land.textures = {TextureEntry(0, "FIELD A", 0x4C8C3C), TextureEntry(1, "FIELD B", 0xA0A050)};
    return land;
}

namespace {

// Cells from (left, top) up to, not including, (right, bottom) become `element`.
void Paint(std::vector<std::uint32_t>& cells, std::int32_t left, std::int32_t top, std::int32_t right,
           std::int32_t bottom, std::uint32_t element) {
    // The rectangle must lie within the grid, because the index is not clamped. An empty one, with
    // right <= left or bottom <= top, paints nothing, and a later call replaces what an earlier
    // one painted.
    for (std::int32_t row = top; row < bottom; ++row) {
        for (std::int32_t column = left; column < right; ++column) {
            cells[static_cast<std::size_t>(row * kCells + column)] = element;
        }
    }
}

// Rounds towards zero, to the cell that holds the position: 170 / 2.5 = 68. Meant for positions
// from 0 up.
std::int32_t Cell(float world) {
    return static_cast<std::int32_t>(world / kCellSize);
}

std::vector<std::uint32_t> TerrainCells() {
    std::vector<std::uint32_t> cells(static_cast<std::size_t>(kCells * kCells), Hill108Ground);
    Paint(cells, Cell(170.0f), 0, Cell(190.0f), kCells, Hill108Road);
    // The middle of this rectangle, (245, 75), is where Hill108World places the house model. Move
    // both together, along with the rubble that starts at the house's edge, x = 260.
    Paint(cells, Cell(230.0f), Cell(60.0f), Cell(260.0f), Cell(90.0f), Hill108House);
    Paint(cells, 0, Cell(300.0f), Cell(120.0f), Cell(310.0f), Hill108Water);
    Paint(cells, Cell(85.0f), Cell(85.0f), Cell(95.0f), Cell(95.0f), Hill108Crater);
    Paint(cells, Cell(260.0f), Cell(60.0f), Cell(265.0f), Cell(90.0f), Hill108Rubble);
    // One cell deep: 100 / 2.5 = 40 and 102.5 / 2.5 = 41, which is excluded, so row 40 is painted
    // from column 20 to 59.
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
            // Up to type 31 this is a grey that brightens with the type: a type of 10 gives 80 on
            // each channel.
            return static_cast<std::uint32_t>(type) * 0x080808;
    }
}

// A point of a wall that runs along z at x = 120, standing on the ground; right and left are
// square to its direction.
WldDividerPoint WallPoint(float z) {
    WldDividerPoint point;
    point.right = {1.0f, 0.0f, 0.0f};
    point.left = {-1.0f, 0.0f, 0.0f};
    point.direction = {0.0f, 0.0f, 1.0f};
    point.position = {120.0f, Hill108Height(120.0f, z), z};
    return point;
}

} // namespace

std::vector<WldTree> Hill108Trees() {
    std::vector<WldTree> trees = {{40.0f, 40.0f, kKitOakKind},   {60.0f, 320.0f, kKitMapleKind},
                                  {300.0f, 300.0f, kKitFirKind}, {320.0f, 40.0f, kKitGrassKind},
                                  {140.0f, 60.0f, kKitOakKind},  {210.0f, 230.0f, kKitMapleKind},
                                  {110.0f, 250.0f, kKitFirKind}};
    // A hedge along the field south of the fence, barbed wire across the road and grass on the meadows.
    for (float x = 60.0f; x <= 150.0f; x += 5.0f) {
        trees.push_back({x, 130.0f, kKitHedgeKind});
    }
    // Eleven pieces from 165 to 195, so the wire reaches 5 units past the road's edges at 170 and
    // 190.
    for (float x = 165.0f; x <= 195.0f; x += 3.0f) {
        trees.push_back({x, 20.0f, kKitWireKind});
    }
    for (std::int32_t k = 0; k < 12; ++k) {
        // Three rows of four: k = 5 stands at (258, 170) with the second grass kind. This relies
        // on four consecutive kinds starting at kKitGrassKind.
        trees.push_back({250.0f + 8.0f * static_cast<float>(k % 4), 160.0f + 10.0f * static_cast<float>(k / 4),
                         kKitGrassKind + k % 4});
    }
    return trees;
}

// A bell-shaped hill with its top at (180, 170), 32 units high, falling towards 2 far away. The
// spread is twice the square of 70, so 70 units from the top the height is 2 + 30 * exp(-0.5),
// about 20.2.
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
    // The ambient and sun colours repeat those in Hill108World's light chunk and Hill108Lights;
    // change them together.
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
    WldLight sun;
    sun.inWorld = true;
    sun.active = true;
    sun.name = "Sun";
    sun.type = 3;
    sun.range = 2000.0f;
    sun.diffuse = {0.9f, 0.85f, 0.7f, 1.0f};
    sun.direction = {0.5f, -1.0f, 0.5f};
    std::vector<WldLight> lights = {sun};
    // Warm lamps on either side of the road, 5 units up, fading out over about 40 units.
    for (const auto& [name, x, z] :
         {std::tuple{"Road lamp west", 165.0f, 110.0f}, {"Road lamp east", 195.0f, 220.0f}}) {
        WldLight lamp;
        lamp.inWorld = true;
        lamp.active = true;
        lamp.name = name;
        lamp.type = 1;
        lamp.range = 40.0f;
        lamp.diffuse = {1.0f, 0.8f, 0.4f, 1.0f};
        lamp.attenuation = {1.0f, 0.05f, 0.0f};
        // The lamps' x of 165 and 195 puts them 5 units outside the road's edges. Their height is
        // measured from the ground at that spot, so it follows the hill.
        lamp.position = {x, Hill108Height(x, z) + 5.0f, z};
        lights.push_back(lamp);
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
            // Value 0 comes right after the name, so value 8 is the tenth field of the line. The
            // other 50 values stay 0.
            text.append("\t").append(std::to_string(value == kHeightValue ? kEighths : 0));
        }
        text.append("\r\n");
    }
    return text.append("#\r\n");
}

std::string TerrainColorsFile() {
    std::string text = "# Debug colours of the terrain-logic elements, one line each: red green blue\r\n";
    // A line carries no type number, only its place in the order, so every type needs its line.
    // The shift binds tighter than the mask: the road's 0x8C7850 becomes "140 120 80".
    for (std::int32_t type = 0; type < kElementTypes; ++type) {
        const std::uint32_t colour = ElementColour(type);
        text.append(std::to_string(colour >> 16 & 0xFF)).append(" ");
        text.append(std::to_string(colour >> 8 & 0xFF)).append(" ");
        text.append(std::to_string(colour & 0xFF)).append("\r\n");
    }
    return text;
}

} // namespace datakit
