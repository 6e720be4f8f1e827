/*
 * Builds a texture holding the built-in font and prints text with it as screen quads. Creating or
 * recolouring draws the glyphs into a temporary 8-bit palette image and loads that into the
 * raster; the cell layout is computed afresh from the font constants whenever it is needed, so it
 * is not stored with the charset. Printing turns the text into quads, draws them under temporary
 * render states and frees the buffers. The batch of buffered printing keeps a plain pointer to a
 * charset, so its pending characters are drawn before that charset is changed or destroyed.
 */
#include "engine/world/toolkits/Charset.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/device/immediate2d/Immediate2D.h"
#include "engine/world/toolkits/CharsetBatch.h"
#include "engine/world/toolkits/CharsetFont.h"

#include <cstring>

namespace engine {
namespace {

// One empty column and row after each glyph. The right and bottom edges of a quad map to the texel
// just past the glyph, which must be background and not the next character.
constexpr std::int32_t kCellSpacing = 1;
constexpr std::int32_t kFirstRasterSize = 16;
constexpr std::int32_t kPaletteDepth = 8;
constexpr std::uint8_t kBackgroundIndex = 0;
constexpr std::uint8_t kForegroundIndex = 1;
constexpr std::int32_t kDefaultDepth = 0;
// Asked for so that a transparent background stays transparent; a device without it gives its default format.
constexpr std::int32_t kRasterFlags = RasterTypeTexture | RasterFormat8888;

// Each state that CharsetDrawQuads sets must be listed here, or its change would leak into later
// drawing.
constexpr RenderStateId kSavedStates[] = {RenderStateZTestEnable, RenderStateZWriteEnable,  RenderStateSrcBlend,
                                          RenderStateDestBlend,   RenderStateTextureRaster, RenderStateTextureFilter,
                                          RenderStateCullMode};
constexpr std::uintptr_t kCullNone = 1;

void RecordMissingArgument() {
    ErrorSet({kCharsetErrorPluginId, ErrorMissingArgument});
}

// The raster's side: the first power of two from 16 up that holds every row of cells.
std::int32_t RasterSize(const CharsetDesc& desc) {
    std::int32_t size = kFirstRasterSize;
    for (;;) {
        // For 9 x 15 cells and 91 characters, size 64 gives 7 a row, so 13 rows need 195 lines and
        // do not fit. Size 128 gives 14 a row, so 7 rows need 105 lines and fit. The test for
        // perRow > 0 must come first, since a cell wider than the raster would make the division
        // by zero.
        const std::int32_t perRow = size / desc.cellWidth;
        if (perRow > 0 && size >= desc.cellHeight * ((desc.count + perRow - 1) / perRow)) {
            return size;
        }
        size *= 2;
    }
}

void SetPaletteEntry(Image* image, std::uint8_t index, const Rgba& colour) {
    std::memcpy(image->palette + index * sizeof(Rgba), &colour, sizeof(Rgba));
}

// Glyphs fill the grid row by row: "A" is code 65, glyph 33, so with 14 cells a row it lands in
// column 5 of row 2, at left 45, top 30. The image must have 8-bit pixels, one byte each.
void DrawGlyphs(Image* image, const CharsetDesc& desc) {
    const CharsetFontTable& font = CharsetFont();
    for (std::int32_t glyph = 0; glyph < desc.count; ++glyph) {
        const std::int32_t left = desc.cellWidth * (glyph % desc.tileWidth);
        const std::int32_t top = desc.cellHeight * (glyph / desc.tileWidth);
        for (std::int32_t row = 0; row < desc.cellHeight; ++row) {
            std::uint8_t* pixels = image->pixels + static_cast<std::ptrdiff_t>(top + row) * image->stride + left;
            // Clears the full cell width, one more than the 8 columns drawn below, so the spacing
            // column is background as well.
            std::memset(pixels, kBackgroundIndex, static_cast<std::size_t>(desc.cellWidth));
            // The cell height equals the 15 stored rows of a glyph, so row stays within its own
            // font bytes; the last, empty one makes the spacing row.
            const std::uint8_t bits = font[static_cast<std::size_t>(glyph * kCharsetGlyphRows + row)];
            for (std::int32_t column = 0; column < kCharsetGlyphWidth; ++column) {
                if ((bits >> column & 1) != 0) {
                    pixels[column] = kForegroundIndex;
                }
            }
        }
    }
}

} // namespace

CharsetDesc* CharsetDescribe(CharsetDesc* desc) {
    desc->width = kCharsetGlyphWidth;
    desc->height = kCharsetGlyphHeight;
    desc->cellWidth = kCharsetGlyphWidth + kCellSpacing;
    desc->cellHeight = kCharsetGlyphHeight + kCellSpacing;
    desc->count = kCharsetGlyphCount;
    // RasterSize reads the cell sizes and the count, so those fields must be filled before this
    // call; the tile fields depend on its result.
    const std::int32_t size = RasterSize(*desc);
    desc->tileWidth = size / desc->cellWidth;
    desc->tileHeight = (desc->count + desc->tileWidth - 1) / desc->tileWidth;
    return desc;
}

Charset* CharsetBuildRaster(Charset* charset, const Rgba* foreground, const Rgba* background) {
    // Pending characters were printed in the old colours and must be drawn before the texture
    // changes.
    CharsetFlushIfHolding(charset);
    CharsetDesc desc;
    CharsetDescribe(&desc);
    const std::int32_t size = RasterSize(desc);
    Image* image = ImageCreate(size, size, kPaletteDepth);
    if (image == nullptr) {
        return nullptr;
    }
    Charset* result = nullptr;
    if (ImageAllocatePixels(image) != nullptr) {
        SetPaletteEntry(image, kBackgroundIndex, *background);
        SetPaletteEntry(image, kForegroundIndex, *foreground);
        DrawGlyphs(image, desc);
        result = RasterSetFromImage(charset, image);
    }
    // The image is only a carrier for the pixels and is released whether or not the raster took
    // them.
    ImageDestroy(image);
    return result;
}

Charset* CharsetCreate(const Rgba* foreground, const Rgba* background) {
    if (foreground == nullptr || background == nullptr) {
        RecordMissingArgument();
        return nullptr;
    }
    CharsetDesc desc;
    CharsetDescribe(&desc);
    const std::int32_t size = RasterSize(desc);
    Charset* charset = RasterCreate(size, size, kDefaultDepth, kRasterFlags);
    if (charset == nullptr) {
        return nullptr;
    }
    if (CharsetBuildRaster(charset, foreground, background) == nullptr) {
        CharsetFlushIfHolding(charset);
        RasterDestroy(charset);
        return nullptr;
    }
    return charset;
}

Charset* CharsetSetColors(Charset* charset, const Rgba* foreground, const Rgba* background) {
    if (charset == nullptr || foreground == nullptr || background == nullptr) {
        RecordMissingArgument();
        return nullptr;
    }
    return CharsetBuildRaster(charset, foreground, background);
}

std::int32_t CharsetDestroy(Charset* charset) {
    if (charset == nullptr) {
        RecordMissingArgument();
        return 0;
    }
    // Without this the batch would later draw with a raster that no longer exists.
    CharsetFlushIfHolding(charset);
    RasterDestroy(charset);
    return 1;
}

Charset* CharsetGetDesc(Charset* charset, CharsetDesc* desc) {
    if (charset == nullptr || desc == nullptr) {
        RecordMissingArgument();
        return nullptr;
    }
    // The values are the same for each charset; the charset itself is only checked for null and
    // handed back.
    CharsetDescribe(desc);
    return charset;
}

std::int32_t CharsetDrawQuads(Charset* charset, ScreenVertex* vertices, std::int32_t quads, std::uint16_t* indices) {
    std::uintptr_t saved[std::size(kSavedStates)] = {};
    // All states are read before the first one is set, so that the loop after the draw puts back
    // the caller's values.
    for (std::size_t i = 0; i < std::size(kSavedStates); ++i) {
        RenderStateGet(kSavedStates[i], &saved[i]);
    }
    RenderStateSet(RenderStateZTestEnable, 0);
    RenderStateSet(RenderStateZWriteEnable, 0);
    RenderStateSet(RenderStateTextureFilter, TextureFilterNearest);
    RenderStateSet(RenderStateTextureRaster, reinterpret_cast<std::uintptr_t>(charset));
    RenderStateSet(RenderStateSrcBlend, BlendSrcAlpha);
    RenderStateSet(RenderStateDestBlend, BlendInvSrcAlpha);
    RenderStateSet(RenderStateCullMode, kCullNone);
    const std::int32_t drawn = Immediate2DRenderIndexedPrimitive(
        PrimitiveTriangleList, vertices, quads * kCharsetQuadVertices, indices, quads * kCharsetQuadIndices);
    for (std::size_t i = 0; i < std::size(kSavedStates); ++i) {
        RenderStateSet(kSavedStates[i], saved[i]);
    }
    return drawn;
}

Charset* CharsetPrint(Charset* charset, const char* text, std::int32_t x, std::int32_t y) {
    if (charset == nullptr || text == nullptr) {
        RecordMissingArgument();
        return nullptr;
    }
    const std::size_t length = std::strlen(text);
    if (length == 0) {
        return charset;
    }
    // Room for the worst case, where each character shows; clipped or unknown ones leave the end
    // of the buffers unused.
    const std::size_t vertexBytes = length * kCharsetQuadVertices * sizeof(ScreenVertex);
    const std::size_t indexBytes = length * kCharsetQuadIndices * sizeof(std::uint16_t);
    auto* vertices = static_cast<ScreenVertex*>(EngineMalloc(vertexBytes));
    auto* indices = static_cast<std::uint16_t*>(EngineMalloc(indexBytes));
    if (vertices == nullptr || indices == nullptr) {
        EngineFree(vertices);
        EngineFree(indices);
        ErrorSet({kCharsetErrorPluginId, ErrorMakeCode(ErrorOutOfMemory, vertexBytes + indexBytes)});
        return nullptr;
    }
    // The indices start at 0 because these buffers hold this text alone. Passing false for skip
    // also sets the shared skip character to NUL, which affects later buffered prints.
    const std::int32_t quads =
        CharsetBuildQuads(text, static_cast<std::int32_t>(length), charset, x, y, vertices, indices, 0, false);
    if (quads > 0) {
        CharsetDrawQuads(charset, vertices, quads, indices);
    }
    EngineFree(vertices);
    EngineFree(indices);
    return quads > 0 ? charset : nullptr;
}

} // namespace engine
