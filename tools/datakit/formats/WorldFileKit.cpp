/*
 * Composes the chunks of a world file as strings. The payload functions write a record's fields in
 * file order with fixed-width names and zero-filled gaps, and WldChunk puts type, size and end
 * marker around a payload. The header, old header, settings and end chunks have functions of their
 * own because their sizes or markers differ from the usual form. Field order and widths are the
 * format here: no field carries a tag, so a changed width moves everything after it.
 */
#include "tools/datakit/formats/WorldFileKit.h"

#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/ChunkBytes.h"

#include <cmath>

namespace datakit {
namespace {

constexpr std::int32_t kMarkerSize = 4;
constexpr std::int32_t kReservedHeaderBytes = 2048;
constexpr std::int32_t kHeaderType = 27;
constexpr std::int32_t kEndType = 12;
constexpr std::int32_t kEndSize = 42;
constexpr std::int32_t kSettingsType = 6;
constexpr std::int32_t kSettingsRecordSize = 2364;
constexpr std::size_t kTextureNameField = 80;
constexpr std::size_t kSettingsReserved = 2040;
constexpr std::int32_t kLandMarker = -42;
constexpr std::size_t kLandMarkerBytes = 512;
constexpr std::size_t kLightRecords = 64;
constexpr std::size_t kLightNameField = 20;
constexpr std::size_t kLightReserved = 52;
constexpr std::size_t kDividerNameField = 256;
constexpr std::size_t kPlacementNameField = 80;
constexpr std::size_t kPlacementUnused = 21;

void PutZeros(std::string& bytes, std::size_t count) {
    bytes.append(count, '\0');
}

// At most `field` - 1 characters and a NUL, padded with zeros.
void PutName(std::string& bytes, const std::string& name, std::size_t field) {
    // The cut leaves at least one byte for the NUL, and exactly `field` bytes are written whatever
    // the name's length: "UnNamed" in a field of 20 is 7 characters and 13 zeros.
    const std::string cut = name.substr(0, field - 1);
    bytes.append(cut);
    PutZeros(bytes, field - cut.size());
}

void PutReals(std::string& bytes, const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        PutReal(bytes, values[i]);
    }
}

// Takes the count from the array's type, so a field declared as 3 floats writes 12 bytes.
template <std::size_t N>
void PutReals(std::string& bytes, const std::array<float, N>& values) {
    PutReals(bytes, values.data(), N);
}

void PutUInt16(std::string& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value));
    bytes.push_back(static_cast<char>(value >> 8));
}

std::int32_t RecordSize(const WldLandTexture& texture) {
    // Two int32 for the sides, then 2 bytes a pixel: 64 x 64 gives 8200. PutLandTexture writes the
    // pixels the vector holds, so the offsets in WldLandPayload are right only when that number is
    // width * height.
    return 8 + 2 * texture.width * texture.height;
}

void PutLandTexture(std::string& bytes, const WldLandTexture& texture) {
    PutInt(bytes, texture.width);
    PutInt(bytes, texture.height);
    for (const std::uint16_t pixel : texture.pixels) {
        PutUInt16(bytes, pixel);
    }
}

} // namespace

// The size is written as given and never compared with the payload, which lets callers use chunks
// whose size counts differently.
std::string WldChunk(std::int32_t type, std::int32_t size, const std::string& payload, bool endMarker) {
    std::string bytes;
    PutInt(bytes, type);
    PutInt(bytes, size);
    bytes.append(payload);
    if (endMarker) {
        PutInt(bytes, type + 1);
    }
    return bytes;
}

std::string WldChunk(std::int32_t type, const std::string& payload) {
    // A payload of 8 bytes gets size 12, as the end marker counts.
    return WldChunk(type, static_cast<std::int32_t>(payload.size()) + kMarkerSize, payload);
}

std::string WldHeaderChunk(std::int32_t version) {
    std::string bytes;
    PutInt(bytes, kHeaderType);
    // The size, 2056, covers the version, the marker and the reserved bytes. The marker comes
    // before the reserved bytes rather than last, so WldChunk can't build this chunk.
    PutInt(bytes, 2 * kMarkerSize + kReservedHeaderBytes);
    PutInt(bytes, version);
    PutInt(bytes, kHeaderType + 1);
    PutZeros(bytes, kReservedHeaderBytes);
    return bytes;
}

std::string WldOldHeaderChunk(std::int32_t version, std::int32_t flag) {
    std::string payload;
    PutInt(payload, version);
    PutInt(payload, flag);
    // With flag 1 the payload is 2056 bytes, otherwise 2064.
    if (flag != 1) {
        PutInt(payload, 0);
        PutInt(payload, 0);
    }
    PutZeros(payload, kReservedHeaderBytes);
    return WldChunk(0, static_cast<std::int32_t>(payload.size()), payload, false);
}

std::string WldEndChunk() {
    std::string bytes;
    PutInt(bytes, kEndType);
    PutInt(bytes, kEndSize);
    return bytes;
}

// The fields add up to kSettingsRecordSize: 48 bytes of colours and direction, 4 for the fog
// start, 240 for three names, 32 up to the zero int, and 2040 reserved make 2364. A change to any
// field must keep that sum, because WldSettingsChunk writes the constant and not the real length.
std::string WldSettingsPayload(const WldSettings& settings) {
    std::string bytes;
    PutReals(bytes, settings.ambient);
    PutReals(bytes, settings.sun);
    PutReals(bytes, settings.sunDirection);
    for (const std::int32_t component : settings.fogColour) {
        PutInt(bytes, component);
    }
    PutReal(bytes, settings.fogStart);
    PutName(bytes, settings.cloud, kTextureNameField);
    PutName(bytes, settings.background, kTextureNameField);
    PutName(bytes, settings.horizon, kTextureNameField);
    PutReal(bytes, settings.reserved2);
    PutReal(bytes, settings.reserved1);
    PutZeros(bytes, 4 * sizeof(std::int32_t));
    PutReal(bytes, settings.fogEnd);
    PutInt(bytes, 0);
    PutZeros(bytes, kSettingsReserved);
    return bytes;
}

std::string WldSettingsChunk(const WldSettings& settings) {
    // The two-argument WldChunk would count the end marker and write 2368.
    return WldChunk(kSettingsType, kSettingsRecordSize, WldSettingsPayload(settings));
}

std::string WldLandPayload(const WldLand& land) {
    std::string bytes;
    if (land.markedForm) {
        PutInt(bytes, kLandMarker);
        // The marked form puts 4 + 12 + 512 = 528 bytes ahead of the tile counts.
        PutZeros(bytes, 3 * sizeof(std::int32_t) + kLandMarkerBytes);
    }
    PutInt(bytes, land.tilesAcross);
    PutInt(bytes, land.tilesDown);
    PutInt(bytes, land.heightField.columns);
    PutInt(bytes, land.heightField.rows);
    // No separate count is written for the heights; columns * rows has to match the vector.
    PutReals(bytes, land.heightField.heights.data(), land.heightField.heights.size());
    for (const WldTile& tile : land.tiles) {
        PutInt(bytes, tile.column);
        PutInt(bytes, tile.row);
        PutReals(bytes, tile.first);
        PutReals(bytes, tile.second);
        // All three vertex counts come first, then all three index counts, and only then the data,
        // level by level with vertices before indices. The three loops can't be merged without
        // changing the layout.
        for (const WldTileLevel& level : tile.levels) {
            PutInt(bytes, static_cast<std::int32_t>(level.vertices.size()));
        }
        for (const WldTileLevel& level : tile.levels) {
            PutInt(bytes, static_cast<std::int32_t>(level.indices.size()));
        }
        for (const WldTileLevel& level : tile.levels) {
            for (const WldVertex& vertex : level.vertices) {
                PutReals(bytes, vertex);
            }
            for (const std::uint16_t index : level.indices) {
                PutUInt16(bytes, index);
            }
        }
        PutReals(bytes, tile.origin);
        PutInt(bytes, tile.textureEntry);
    }
    // Offsets count from the entry count's own position.
    const auto count = static_cast<std::int32_t>(land.textures.size());
    PutInt(bytes, count);
    // The first record follows the count (4 bytes) and the table, 16 bytes an entry for the id and
    // three offsets. With two entries it starts at 36, and if it is 64 x 64 the next one starts at
    // 36 + 8200 = 8236.
    std::int32_t next = 4 + 16 * count;
    for (const WldTextureEntry& entry : land.textures) {
        PutInt(bytes, entry.id);
        for (const WldLandTexture& size : entry.sizes) {
            PutInt(bytes, next);
            next += RecordSize(size);
        }
    }
    // The records must follow in the same order as the offsets were handed out above.
    for (const WldTextureEntry& entry : land.textures) {
        for (const WldLandTexture& size : entry.sizes) {
            PutLandTexture(bytes, size);
        }
    }
    return bytes;
}

std::string WldTerrainLogicPayload(std::int32_t columns, std::int32_t rows, const std::array<float, 3>& origin,
                                   const std::vector<std::uint32_t>& cells) {
    std::string bytes;
    PutInt(bytes, columns);
    PutInt(bytes, rows);
    PutReals(bytes, origin);
    // The number of cells isn't stored, so columns * rows has to equal it.
    for (const std::uint32_t cell : cells) {
        PutUInt(bytes, cell);
    }
    return bytes;
}

std::string WldLightsPayload(std::int32_t storedValue, const std::array<float, 4>& ambient,
                             const std::vector<WldLight>& lights) {
    std::string bytes;
    PutInt(bytes, storedValue);
    PutReals(bytes, ambient);
    // The record count is fixed: missing lights are filled with default ones, neither in the world
    // nor active, and lights past the 64th are dropped. Each record takes 182 bytes, so the
    // payload is 20 + 64 * 182 = 11668 bytes for any list.
    for (std::size_t i = 0; i < kLightRecords; ++i) {
        const WldLight light = i < lights.size() ? lights[i] : WldLight{};
        bytes.push_back(static_cast<char>(light.inWorld));
        bytes.push_back(static_cast<char>(light.active));
        PutName(bytes, light.name, kLightNameField);
        PutInt(bytes, light.type);
        PutInt(bytes, 0);
        PutReal(bytes, light.range);
        PutReals(bytes, light.diffuse);
        PutZeros(bytes, 2 * 4 * sizeof(float));
        PutReals(bytes, light.attenuation);
        PutReal(bytes, 1.0f);
        PutReals(bytes, light.position);
        PutReals(bytes, light.direction);
        PutReal(bytes, 0.2617994f);
        PutReal(bytes, 0.4363323f);
        PutZeros(bytes, kLightReserved);
    }
    return bytes;
}

std::string WldDividerPayload(std::int32_t style, float width, float height, const std::string& texture,
                              const std::vector<WldDividerPoint>& points) {
    std::string bytes;
    PutInt(bytes, style);
    PutReal(bytes, width);
    PutReal(bytes, height);
    PutName(bytes, texture, kDividerNameField);
    // The count ends a fixed part of 272 bytes; each point then adds five vectors, 60 bytes.
    PutInt(bytes, static_cast<std::int32_t>(points.size()));
    for (const WldDividerPoint& point : points) {
        PutReals(bytes, point.up);
        PutReals(bytes, point.right);
        PutReals(bytes, point.left);
        PutReals(bytes, point.direction);
        PutReals(bytes, point.position);
    }
    return bytes;
}

std::string WldPlacementPayload(const std::vector<WldPlacement>& placements) {
    std::string bytes;
    PutInt(bytes, static_cast<std::int32_t>(placements.size()));
    for (const WldPlacement& placement : placements) {
        PutName(bytes, placement.name, kPlacementNameField);
        PutReal(bytes, placement.heading);
        // These 21 bytes put the position at offset 105 of the record, which is not a multiple of
        // 4, so the fields can't be written as an ordinary aligned struct.
        PutZeros(bytes, kPlacementUnused);
        PutReals(bytes, placement.position);
    }
    return bytes;
}

std::string WldTreesPayload(const std::vector<WldTree>& trees) {
    std::string bytes;
    PutInt(bytes, static_cast<std::int32_t>(trees.size()));
    // Each tree takes 16 bytes, and the last real is always 0.
    for (const WldTree& tree : trees) {
        PutReal(bytes, tree.x);
        PutReal(bytes, tree.z);
        PutInt(bytes, tree.kind);
        PutReal(bytes, 0.0f);
    }
    return bytes;
}

WldLandTexture LandTextureOf(const Picture& picture) {
    WldLandTexture texture{picture.Width(), picture.Height(), {}};
    texture.pixels.reserve(picture.Pixels().size());
    for (const std::uint32_t pixel : picture.Pixels()) {
        const std::uint32_t red = pixel >> 16 & 0xFF;
        const std::uint32_t green = pixel >> 8 & 0xFF;
        const std::uint32_t blue = pixel & 0xFF;
        // The low bits are dropped, not rounded, leaving 5, 6 and 5 bits. For 0x00C6A6D0, red
        // gives 0xC000, green 0x0520 and blue 0x001A, together 0xC53A.
        texture.pixels.push_back(static_cast<std::uint16_t>((red & 0xF8) << 8 | (green & 0xFC) << 3 | blue >> 3));
    }
    return texture;
}

} // namespace datakit
