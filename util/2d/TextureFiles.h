#pragma once

#include "util/String.h"

#include <cstdint>

namespace QN_Util {

// An x1 or y1 that stands for the surface's own right or bottom edge.
constexpr std::int32_t kToSurfaceEdge = -1;

// A rectangle of a picture in pixels: from (x0, y0) up to, not including, (x1, y1).
struct TextureRect {
    std::int32_t x0;
    std::int32_t y0;
    std::int32_t x1;
    std::int32_t y1;
};

// Finds a picture named by the game: the name itself when it opens, else the first of the texture folders that
// holds it (the low-resolution folders when the options turn high-resolution textures off). On success `path`
// becomes the name found. Names that are absolute or climb out of the install folder are never found.
bool LocateTextureFile(String& path);
// The same, always through the high-resolution folders.
bool LocateHighResTextureFile(String& path);

// The path without its extension, then "MASK.bmp": arrow.bmp has the mask arrowMASK.bmp.
String MaskFileName(const String& path);
// The first level a mip file holds: the picture itself is level 1.
constexpr std::int32_t kFirstMipFileLevel = 2;

// The path without its extension, then "_MIP", the level in decimal and ".bmp" (levels count from 2).
String MipFileName(const String& path, std::int32_t level);
// The cache name of a tile: path + " Tile(x0,y0,x1,y1)".
String MakeTileKey(const String& path, const TextureRect& rect);

// The mip files of a path that exist one after another from level 2.
std::int32_t CountMipFiles(const String& path);

} // namespace QN_Util
