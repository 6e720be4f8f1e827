#pragma once

#include "engine/core/base/ScreenVertex.h"
#include "engine/core/image/Image.h"
#include "engine/core/raster/Raster.h"

#include <cstdint>

namespace engine {

// Text in the built-in 8 x 14 font, drawn as textured screen quads through the 2D immediate mode. A character set is
// a 128 x 128 texture raster holding the font in two colours.
using Charset = Raster;

constexpr std::int32_t kCharsetErrorPluginId = 0x180;
// The batch holds this many characters.
constexpr std::int32_t kCharsetBatchCharacters = 1024;
constexpr std::int32_t kCharsetQuadVertices = 4;
constexpr std::int32_t kCharsetQuadIndices = 6;

struct CharsetDesc {
    std::int32_t width;      // of a glyph, and the advance from one character to the next
    std::int32_t height;     // of a glyph
    std::int32_t cellWidth;  // the glyph and a column of spacing in the raster
    std::int32_t cellHeight; // the glyph and a row of spacing
    std::int32_t count;      // characters, from code 32
    std::int32_t tileWidth;  // characters a raster row
    std::int32_t tileHeight; // raster rows of characters
};

// Null (with the null-argument error recorded) for a missing colour, or when the raster or its font cannot be made.
Charset* CharsetCreate(const Rgba* foreground, const Rgba* background);
// Redraws the font in new colours, drawing first what the batch holds of this charset.
Charset* CharsetSetColors(Charset* charset, const Rgba* foreground, const Rgba* background);
// 1, or 0 for a null charset.
std::int32_t CharsetDestroy(Charset* charset);
Charset* CharsetGetDesc(Charset* charset, CharsetDesc* desc);

// Draws the text at once with its top-left corner at screen pixel (x, y) of the current camera's frame buffer. Null
// when no character could be drawn (all clipped away or outside the font) or memory ran out; the charset for an
// empty text.
Charset* CharsetPrint(Charset* charset, const char* text, std::int32_t x, std::int32_t y);

// Buffered printing: the characters wait in one batch until it fills, another charset prints, this one is recoloured
// or destroyed, or the batch is flushed. CharsetOpen allocates the batch (0 when it cannot); CharsetClose frees it.
std::int32_t CharsetOpen();
void CharsetClose();
std::int32_t CharsetFlush();
// With `skip` set, characters equal to the skip character (a space, until a print without skip sets it to NUL) are
// passed over. Null for an empty text.
Charset* CharsetPrintBuffered(Charset* charset, const char* text, std::int32_t x, std::int32_t y, bool skip);

// The internal steps. CharsetBuildQuads writes a quad and its six indices (numbered from `baseIndex`) for each
// character that shows, and returns how many it wrote; characters outside the font write none.
CharsetDesc* CharsetDescribe(CharsetDesc* desc);
std::int32_t CharsetBuildQuads(const char* text, std::int32_t length, Charset* charset, std::int32_t x, std::int32_t y,
                               ScreenVertex* vertices, std::uint16_t* indices, std::int32_t baseIndex, bool skip);
Charset* CharsetBuildRaster(Charset* charset, const Rgba* foreground, const Rgba* background);

} // namespace engine
