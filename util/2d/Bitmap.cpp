/*
 * Cuts a picture into tile textures and works out which part of each tile shows and where on the
 * screen. The constructor reads the picture's size and has CutTiles fix each tile's rectangle,
 * surface size and texture once. RecomputeQuads can then run any number of times, deriving
 * visibility, texture coordinates and corners from the current source, destination and rotation.
 * The dirty flag links the two halves: it starts true and is cleared once the quads match.
 */
#include "util/2d/Bitmap.h"

#include "engine/core/math/Angles.h"

#include <algorithm>
#include <cmath>

namespace QN_Util {
namespace {

// The tiles a side of `length` pixels takes.
std::int32_t TilesAlong(std::int32_t length) {
    // Rounds up, so 256 pixels take one tile and 257 take two.
    return (length + Bitmap::kTileSide - 1) / Bitmap::kTileSide;
}

// Gives 64 for both 44 and 64, and 1 for anything below 2.
std::int32_t PowerOfTwoAtLeast(std::int32_t value) {
    std::int32_t power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

// The size of the last tile along a side: what is left over, or a whole tile.
std::int32_t LastTileLength(std::int32_t length) {
    // A side of 300 leaves 44, while 512 leaves nothing over and so ends in a full tile of 256.
    const std::int32_t rest = length % Bitmap::kTileSide;
    return rest == 0 ? Bitmap::kTileSide : rest;
}

} // namespace

Bitmap::Bitmap(const String& name, std::int32_t loadFlags, const String& maskName) : fileName(name), flags(loadFlags) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // On failure loaded stays false and tileCount stays 0, so there is nothing to draw.
    if (!Texture::GetImageSize(name, width, height)) {
        return;
    }
    loaded = true;
    // Starts by showing the whole picture at its own size in the screen's top left corner.
    destination = {0, 0, width, height};
    source = {0, 0, width, height};
    CutTiles(width, height, maskName);
}

Bitmap::~Bitmap() = default;

void Bitmap::CutTiles(std::int32_t width, std::int32_t height, const String& maskName) {
    tilesAcross = TilesAlong(width);
    tilesDown = TilesAlong(height);
    tileCount = tilesAcross * tilesDown;
    const std::int32_t lastWidth = LastTileLength(width);
    const std::int32_t lastHeight = LastTileLength(height);
    for (std::int32_t row = 0; row < tilesDown; ++row) {
        for (std::int32_t column = 0; column < tilesAcross; ++column) {
            const bool lastColumn = column == tilesAcross - 1;
            const bool lastRow = row == tilesDown - 1;
            const std::int32_t x0 = kTileSide * column;
            const std::int32_t y0 = kTileSide * row;
            // Tiles are stored row by row. A 300 x 200 picture gives two: {0, 0, 256, 200}, and
            // {256, 0, 300, 200} on a 64 x 256 surface.
            BitmapTile& tile = tiles[row * tilesAcross + column];
            tile.rect = {x0, y0, x0 + (lastColumn ? lastWidth : kTileSide), y0 + (lastRow ? lastHeight : kTileSide)};
            tile.surfaceSize = {lastColumn ? PowerOfTwoAtLeast(lastWidth) : kTileSide,
                                lastRow ? PowerOfTwoAtLeast(lastHeight) : kTileSide};
            tile.texture =
                Texture::LoadTile(fileName, tile.surfaceSize, tile.rect, flags | TextureFlagReserved, maskName);
        }
    }
}

void Bitmap::RecomputeQuads() {
    const float sourceWidth = static_cast<float>(source.right - source.left);
    const float sourceHeight = static_cast<float>(source.bottom - source.top);
    const float destinationWidth = static_cast<float>(destination.right - destination.left);
    const float destinationHeight = static_cast<float>(destination.bottom - destination.top);
    const float centreX = static_cast<float>(destination.left + destination.right) / 2.0f;
    const float centreY = static_cast<float>(destination.top + destination.bottom) / 2.0f;
    const float turn = static_cast<float>(rotation) * engine::kRadiansPerDegree;
    const float cosine = std::cos(turn);
    const float sine = std::sin(turn);
    // A picture point on the screen: scaled from the source onto the destination, then turned about its centre.
    const auto place = [&](std::int32_t x, std::int32_t y) {
        if (sourceWidth < 1.0f || sourceHeight < 1.0f) {
            return ScreenPoint{0.0f, 0.0f};
        }
        // Scaling uses the whole source, not the tile: with source 0 to 300 and destination 0 to
        // 600, x = 256 lands at 512 whichever tile asks.
        ScreenPoint point{static_cast<float>(x - source.left) / sourceWidth * destinationWidth +
                              static_cast<float>(destination.left),
                          static_cast<float>(y - source.top) / sourceHeight * destinationHeight +
                              static_cast<float>(destination.top)};
        if (rotation != 0) {
            const float dx = point.x - centreX;
            const float dy = point.y - centreY;
            // Screen y grows downwards, so a positive rotation turns the picture clockwise.
            point = {centreX + dx * cosine - dy * sine, centreY + dx * sine + dy * cosine};
        }
        return point;
    };
    for (std::int32_t i = 0; i < tileCount; ++i) {
        BitmapTile& tile = tiles[i];
        // Cuts the source down to this tile. If they don't meet, both ends clamp to the same edge
        // and the width is 0: source 280 to 300 gives 256 and 256 in the first tile.
        const std::int32_t a = std::clamp(source.left, tile.rect.x0, tile.rect.x1);
        const std::int32_t d = std::clamp(source.right, tile.rect.x0, tile.rect.x1);
        const std::int32_t e = std::clamp(source.top, tile.rect.y0, tile.rect.y1);
        const std::int32_t h = std::clamp(source.bottom, tile.rect.y0, tile.rect.y1);
        tile.visible = d - a >= 1 && h - e >= 1;
        if (!tile.visible) {
            // The tile's old coordinates and corners stay in place, so they mean nothing unless
            // visible is true.
            continue;
        }
        const auto surfaceWidth = static_cast<float>(tile.surfaceSize.width);
        const auto surfaceHeight = static_cast<float>(tile.surfaceSize.height);
        // Divided by the surface size, not the tile's, because the surface can be larger: 44
        // pixels on a surface 64 wide end at 0.6875.
        tile.uLeft = static_cast<float>(a - tile.rect.x0) / surfaceWidth;
        tile.uRight = static_cast<float>(d - tile.rect.x0) / surfaceWidth;
        tile.vTop = static_cast<float>(e - tile.rect.y0) / surfaceHeight;
        tile.vBottom = static_cast<float>(h - tile.rect.y0) / surfaceHeight;
        // Neighbouring tiles pass the same edge to place and get the same points back, so they
        // meet without a gap even when rotated.
        tile.corners[BitmapTile::TopLeft] = place(a, e);
        tile.corners[BitmapTile::TopRight] = place(d, e);
        tile.corners[BitmapTile::BottomLeft] = place(a, h);
        tile.corners[BitmapTile::BottomRight] = place(d, h);
    }
    dirty = false;
}

} // namespace QN_Util
