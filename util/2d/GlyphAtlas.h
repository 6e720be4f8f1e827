#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace QN_Util {

// Texture coordinates of a character's cell in a font's glyph atlas. A character without a cell has the empty
// record, 0 wide and 0 high.
struct GlyphRecord {
    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 0.0f;
    float vBottom = 0.0f;
};

// A character's cell in the atlas, in pixels.
struct GlyphCell {
    char16_t character;
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

// The first and last code page 1252 codes an atlas holds.
constexpr int kFirstGlyphCode = 32;
constexpr int kLastGlyphCode = 255;

// The font height GDI is asked for: minus size x trunc(scale x 120) / 72, rounded to the nearest integer.
std::int32_t Font2RequestHeight(std::int32_t size, float atlasScale);

// The atlas pixel of a drawn picture's pixel: the high nibble of its blue byte becomes the alpha of white, and a
// nibble of 0 gives a pixel of 0.
std::uint16_t AtlasPixel(std::uint32_t drawnPixel);

// Measures a character's cell; false when it cannot be measured.
using GlyphExtent = std::function<bool(char16_t character, std::int32_t& width, std::int32_t& height)>;

// The cells of codes 32 to 255 (as code page 1252 gives them) packed into rows of `atlasWidth` pixels: left to
// right with a gap of one pixel, a new row, one pixel below the last cell's height, when a cell and its gap would
// pass the right edge. Characters that cannot be measured get no cell. `usedHeight` is the bottom of the last row.
std::vector<GlyphCell> PackGlyphCells(const GlyphExtent& extent, std::int32_t atlasWidth, std::int32_t& usedHeight);

} // namespace QN_Util
