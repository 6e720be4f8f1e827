/*
 * Samples two callbacks, one for the ground's height and one for its colour, into a complete land
 * record. KitLand first fills one height grid for the whole world, then walks the tiles row by
 * row, adding a mesh and a texture entry for each. Both callbacks are asked in world coordinates,
 * which is what makes neighbouring tiles agree along their shared border. The two lists must grow
 * in step, because a tile finds its texture by number. The light and wall point builders stand
 * apart and just fill in single records.
 */
#include "tools/datakit/world/KitLand.h"

#include "tools/datakit/painting/PictureShading.h"

#include <cmath>

namespace datakit {
namespace {

constexpr std::int32_t kTiles = 2;
// 19 vertices make 18 steps of 10 units, exactly the 180 of kTileSize. Change one of the three
// alone and the meshes no longer fill their tiles.
constexpr std::int32_t kTileVertices = 19;
constexpr float kTileSize = 180.0f;
constexpr float kSpacing = 10.0f;
// Tiles share their border vertices, so two tiles need 2 * 18 + 1 = 37 heights a side, not 38.
constexpr std::int32_t kHeights = kTiles * (kTileVertices - 1) + 1;
// The largest of a land texture's three sizes; each next one is half as wide.
constexpr std::int32_t kTextureSide = 128;

// The normals ask one step beyond the grid, columns and rows -1 to 37, so `height` must give
// usable values from -10 to 370.
float HeightAt(GroundHeight height, std::int32_t column, std::int32_t row) {
    return height(static_cast<float>(column) * kSpacing, static_cast<float>(row) * kSpacing);
}

WldVertex VertexAt(GroundHeight height, std::int32_t column, std::int32_t row) {
    // The normal of the ground's slope from the neighbouring heights.
    const float dx = HeightAt(height, column + 1, row) - HeightAt(height, column - 1, row);
    const float dz = HeightAt(height, column, row + 1) - HeightAt(height, column, row - 1);
    // The differences span two spacings, so the upward part is 20 and the length can't be zero. A
    // rise of 20 along x gives 28.28 and the normal (-0.71, 0.71, 0).
    const float length = std::sqrt(dx * dx + 4.0f * kSpacing * kSpacing + dz * dz);
    return {static_cast<float>(column) * kSpacing,
            HeightAt(height, column, row),
            static_cast<float>(row) * kSpacing,
            -dx / length,
            2.0f * kSpacing / length,
            -dz / length};
}

WldTile Tile(GroundHeight height, std::int32_t column, std::int32_t row) {
    WldTile tile;
    tile.column = column;
    tile.row = row;
    tile.origin = {static_cast<float>(column) * kTileSize, 0.0f, static_cast<float>(row) * kTileSize};
    // The same formula as the entry's id; tile (1, 1) takes entry 3.
    tile.textureEntry = row * kTiles + column;
    WldTileLevel level;
    // Row by row: n = 20 is column 1 of row 1. Positions are in world units, not relative to
    // `origin`.
    for (std::int32_t n = 0; n < kTileVertices * kTileVertices; ++n) {
        level.vertices.push_back(VertexAt(height, column * (kTileVertices - 1) + n % kTileVertices,
                                          row * (kTileVertices - 1) + n / kTileVertices));
    }
    // Two triangles a square, wound alike: the first square gives 0, 19, 20 and 20, 1, 0. The
    // highest index, 360, fits 16 bits.
    for (std::int32_t r = 0; r + 1 < kTileVertices; ++r) {
        for (std::int32_t c = 0; c + 1 < kTileVertices; ++c) {
            const auto n = static_cast<std::uint16_t>(r * kTileVertices + c);
            const std::uint16_t across = kTileVertices;
            level.indices.insert(level.indices.end(),
                                 {n, static_cast<std::uint16_t>(n + across), static_cast<std::uint16_t>(n + across + 1),
                                  static_cast<std::uint16_t>(n + across + 1), static_cast<std::uint16_t>(n + 1), n});
        }
    }
    // The lower levels of detail repeat the full one.
    tile.levels = {level, level, level};
    return tile;
}

// The tile's ground at the largest size, each texel the ground at its middle.
Picture PaintedTile(GroundPainter paint, std::int32_t column, std::int32_t row) {
    // About 1.41 units. Tile 0 is last sampled at 179.3 and tile 1 first at 180.7, so the spacing
    // holds across the border.
    const float texel = kTileSize / static_cast<float>(kTextureSide);
    Picture picture(kTextureSide, kTextureSide);
    for (std::int32_t y = 0; y < kTextureSide; ++y) {
        for (std::int32_t x = 0; x < kTextureSide; ++x) {
            picture.Set(x, y,
                        paint(static_cast<float>(column) * kTileSize + (static_cast<float>(x) + 0.5f) * texel,
                              static_cast<float>(row) * kTileSize + (static_cast<float>(y) + 0.5f) * texel));
        }
    }
    return picture;
}

// Half the size: each pixel the mean of the four it covers.
Picture Halved(const Picture& picture) {
    Picture half(picture.Width() / 2, picture.Height() / 2);
    for (std::int32_t y = 0; y < half.Height(); ++y) {
        for (std::int32_t x = 0; x < half.Width(); ++x) {
            // Blending each pair by half, then the two results by half, gives every pixel a
            // quarter of the weight.
            const std::uint32_t top = BlendColour(picture.At(2 * x, 2 * y), picture.At(2 * x + 1, 2 * y), 0.5f);
            const std::uint32_t bottom =
                BlendColour(picture.At(2 * x, 2 * y + 1), picture.At(2 * x + 1, 2 * y + 1), 0.5f);
            half.Set(x, y, BlendColour(top, bottom, 0.5f));
        }
    }
    return half;
}

WldTextureEntry TextureEntry(GroundPainter paint, std::int32_t column, std::int32_t row) {
    WldTextureEntry entry;
    entry.id = row * kTiles + column;
    Picture picture = PaintedTile(paint, column, row);
    for (WldLandTexture& size : entry.sizes) {
        // Stored before halving, so the first size keeps the full 128 pixels.
        size = LandTextureOf(picture);
        picture = Halved(picture);
    }
    return entry;
}

} // namespace

WldLand KitLand(GroundHeight height, GroundPainter paint) {
    WldLand land;
    land.tilesAcross = kTiles;
    land.tilesDown = kTiles;
    land.heightField.columns = kHeights;
    land.heightField.rows = kHeights;
    for (std::int32_t row = 0; row < kHeights; ++row) {
        for (std::int32_t column = 0; column < kHeights; ++column) {
            land.heightField.heights.push_back(HeightAt(height, column, row));
        }
    }
    // Rows outside and columns inside: this order puts each entry at the index its tile names.
    for (std::int32_t row = 0; row < kTiles; ++row) {
        for (std::int32_t column = 0; column < kTiles; ++column) {
            land.tiles.push_back(Tile(height, column, row));
            land.textures.push_back(TextureEntry(paint, column, row));
        }
    }
    return land;
}

WldLight KitSun(const std::array<float, 4>& diffuse, const std::array<float, 3>& direction) {
    WldLight sun;
    sun.inWorld = true;
    sun.active = true;
    sun.name = "Sun";
    sun.type = 3;
    sun.range = 2000.0f;
    sun.diffuse = diffuse;
    // Kept as given, without normalising.
    sun.direction = direction;
    return sun;
}

WldLight KitLamp(const char* name, const std::array<float, 3>& position) {
    WldLight lamp;
    lamp.inWorld = true;
    lamp.active = true;
    lamp.name = name;
    lamp.type = 1;
    lamp.range = 40.0f;
    lamp.diffuse = {1.0f, 0.8f, 0.4f, 1.0f};
    lamp.attenuation = {1.0f, 0.05f, 0.0f};
    // `position` is the foot: a y of 2 puts the light at 7.
    lamp.position = {position[0], position[1] + 5.0f, position[2]};
    return lamp;
}

WldDividerPoint KitWallPoint(const std::array<float, 3>& foot) {
    WldDividerPoint point;
    // The sides face along x, square to the wall's run; a wall on another heading needs all three
    // vectors turned together.
    point.right = {1.0f, 0.0f, 0.0f};
    point.left = {-1.0f, 0.0f, 0.0f};
    point.direction = {0.0f, 0.0f, 1.0f};
    point.position = foot;
    return point;
}

} // namespace datakit
