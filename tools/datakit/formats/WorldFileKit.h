#pragma once

#include "tools/datakit/painting/Picture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// The pieces of a world file (".wld"), composed field by field, little-endian. Nothing is checked, so fixtures can
// hold any value in any field.

// A chunk: type, size, payload and the end marker type + 1. The size is the true one (payload and marker) unless
// given.
std::string WldChunk(std::int32_t type, const std::string& payload);
std::string WldChunk(std::int32_t type, std::int32_t size, const std::string& payload, bool endMarker = true);
std::string WldHeaderChunk(std::int32_t version = 2);
// The old header: version, flag, two more int32 unless the flag is 1, 2048 reserved bytes; no end marker.
std::string WldOldHeaderChunk(std::int32_t version, std::int32_t flag);
// Type 12, size 42, nothing after.
std::string WldEndChunk();

struct WldSettings {
    std::array<float, 3> ambient{0.3f, 0.3f, 0.3f};
    std::array<float, 3> sun{0.3f, 0.3f, 0.3f};
    std::array<float, 3> sunDirection{0.5f, -1.0f, 0.5f};
    std::array<std::int32_t, 3> fogColour{198, 166, 208};
    float fogStart = 0.8f;
    std::string cloud = "textures\\Sky7.bmp";
    std::string background = "textures\\SkyBG_Standardblue2.bmp";
    std::string horizon = "textures\\Horizon2.bmp";
    float reserved2 = -1.0f;
    float reserved1 = -1.0f;
    float fogEnd = 0.99f;
};
// The 2364-byte record; its chunk's size field leaves the end marker out (WldSettingsChunk).
std::string WldSettingsPayload(const WldSettings& settings);
std::string WldSettingsChunk(const WldSettings& settings);

struct WldHeightField {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<float> heights;
};

// A file vertex: position x, y, z and normal x, y, z.
using WldVertex = std::array<float, 6>;

struct WldTileLevel {
    std::vector<WldVertex> vertices;
    std::vector<std::uint16_t> indices;
};

struct WldTile {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::array<float, 3> first{};
    std::array<float, 3> second{};
    std::array<WldTileLevel, 3> levels;
    std::array<float, 3> origin{};
    std::int32_t textureEntry = -1;
};

// A land texture record: RGB565 pixels, rows from the top.
struct WldLandTexture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint16_t> pixels;
};

struct WldTextureEntry {
    std::int32_t id = 0;
    std::array<WldLandTexture, 3> sizes;
};

struct WldLand {
    // The -42 form: three int32 and 512 bytes before the real tiles-across value.
    bool markedForm = false;
    std::int32_t tilesAcross = 0;
    std::int32_t tilesDown = 0;
    WldHeightField heightField;
    std::vector<WldTile> tiles;
    std::vector<WldTextureEntry> textures;
};

std::string WldLandPayload(const WldLand& land);
std::string WldTerrainLogicPayload(std::int32_t columns, std::int32_t rows, const std::array<float, 3>& origin,
                                   const std::vector<std::uint32_t>& cells);

// A light record of chunk 23; 64 of them follow the stored value and the ambient colour.
struct WldLight {
    bool inWorld = false;
    bool active = false;
    std::string name = "UnNamed";
    std::int32_t type = 0;
    float range = 0.0f;
    std::array<float, 4> diffuse{};
    // Constant, linear and quadratic: how a point or spot light fades with distance.
    std::array<float, 3> attenuation{};
    std::array<float, 3> position{};
    std::array<float, 3> direction{0.0f, -1.0f, 0.0f};
};
std::string WldLightsPayload(std::int32_t storedValue, const std::array<float, 4>& ambient,
                             const std::vector<WldLight>& lights);

struct WldDividerPoint {
    std::array<float, 3> up{0.0f, 1.0f, 0.0f};
    std::array<float, 3> right{};
    std::array<float, 3> left{};
    std::array<float, 3> direction{};
    std::array<float, 3> position{};
};
std::string WldDividerPayload(std::int32_t style, float width, float height, const std::string& texture,
                              const std::vector<WldDividerPoint>& points);

// The 117-byte placement record of buildings and models: 7 characters before the file name.
struct WldPlacement {
    std::string name;
    float heading = 0.0f;
    std::array<float, 3> position{};
};
std::string WldPlacementPayload(const std::vector<WldPlacement>& placements);

struct WldTree {
    float x = 0.0f;
    float z = 0.0f;
    std::int32_t kind = 0;
};
std::string WldTreesPayload(const std::vector<WldTree>& trees);

// A land texture from a picture: each channel cut to RGB565.
WldLandTexture LandTextureOf(const Picture& picture);

// Hill 108: 2 x 2 tiles over a hill (37 x 37 heights), two labelled land textures, a 144 x 144 terrain-logic grid,
// a sun light and two lamps by the road, a wall, a house, a scenery model and trees, chunks in the order the game's
// editor writes them.
std::string Hill108World();
// Its pieces: the look, the land and the terrain-logic grid's payload.
WldSettings Hill108Settings();
WldLand Hill108Land();
std::string Hill108TerrainLogicPayload();
// Its sun and its two lamps by the road.
std::vector<WldLight> Hill108Lights();
// Its trees, hedge, wire and grass, in the kit's tree kinds.
std::vector<WldTree> Hill108Trees();
// The hill's ground height at world (x, z).
float Hill108Height(float x, float z);
// The element types of its 144 x 144 terrain-logic cells (2.5 units square), row by row from z 0.
std::vector<std::uint32_t> Hill108TerrainCells();
// The element types of its terrain-logic cells, as the battle elements number them.
enum Hill108Element : std::uint32_t {
    Hill108Ground = 1,
    Hill108Road = 2,
    Hill108House = 56,
    Hill108Water = 4,
    Hill108Crater = 59,
    Hill108Rubble = 27,
    Hill108Fence = 29,
};
// The terrain-logic grid's element table read from the working folder, and its debug colours.
std::string TerrainElementsFile();
std::string TerrainColorsFile();

} // namespace datakit
