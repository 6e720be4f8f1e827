#pragma once

#include "engine/core/image/Image.h"
#include "engine/core/plugin/PluginRegistry.h"

#include <cstdint>

namespace engine {

// The low 3 bits of a raster's creation flags.
constexpr std::int32_t RasterTypeNormal = 0;
constexpr std::int32_t RasterTypeZBuffer = 1;
constexpr std::int32_t RasterTypeCamera = 2;
constexpr std::int32_t RasterTypeTexture = 4;
constexpr std::int32_t RasterTypeCameraTexture = 5;
constexpr std::int32_t kRasterTypeMask = 0x7;

// The creation flags' bits 3 to 7.
constexpr std::int32_t RasterDontAllocate = 0x80; // no surface of its own: a sub-raster to be
constexpr std::int32_t kRasterFlagsMask = 0xF8;

// The private flags the engine and the device keep.
constexpr std::int32_t RasterGammaCorrected = 0x01;
constexpr std::int32_t RasterLockedRead = 0x02;
constexpr std::int32_t RasterLockedWrite = 0x04;
constexpr std::int32_t RasterPaletteLockedRead = 0x08;
constexpr std::int32_t RasterPaletteLockedWrite = 0x10;

// The 16-bit format word, which creation flags carry in bits 8 to 15 and a raster keeps as its high byte.
constexpr std::int32_t RasterFormatDefault = 0x000;
constexpr std::int32_t RasterFormat1555 = 0x100;
constexpr std::int32_t RasterFormat565 = 0x200;
constexpr std::int32_t RasterFormat4444 = 0x300;
constexpr std::int32_t RasterFormatLum8 = 0x400;
constexpr std::int32_t RasterFormat8888 = 0x500;
constexpr std::int32_t RasterFormat888 = 0x600;
constexpr std::int32_t RasterFormat16 = 0x700;
constexpr std::int32_t RasterFormat24 = 0x800;
constexpr std::int32_t RasterFormat32 = 0x900;
constexpr std::int32_t RasterFormat555 = 0xA00;
constexpr std::int32_t RasterFormatPixelMask = 0xF00;
constexpr std::int32_t RasterFormatAutoMipmap = 0x1000;
constexpr std::int32_t RasterFormatPal8 = 0x2000;
constexpr std::int32_t RasterFormatPal4 = 0x4000;
constexpr std::int32_t RasterFormatMipmap = 0x8000;

// RasterLock's modes.
constexpr std::int32_t RasterLockWrite = 0x1;
constexpr std::int32_t RasterLockRead = 0x2;
constexpr std::int32_t RasterLockNoFetch = 0x4; // the texture loaders' mark; the device ignores it

// The device's lock function takes the mode and the mip level as one number, the level in the second byte.
constexpr std::int32_t RasterLockModeAndLevel(std::int32_t mode, std::int32_t level) {
    return mode + level * 256;
}
constexpr std::int32_t RasterLockLevelOf(std::int32_t modeAndLevel) {
    return (modeAndLevel >> 8) & 0xFF;
}

// A rectangle of pixels that belongs to the device: a texture, a camera's frame buffer or z-buffer, or a view
// (sub-raster) on a rectangle of another raster. The device keeps its surface in its plugin block, which
// follows the record with the other plugins' blocks.
struct Raster {
    Raster* parent;         // itself for a raster with a surface of its own, else the top-most raster it shows
    std::uint8_t* pixels;   // the locked level's first pixel while locked
    std::uint32_t* palette; // the locked palette's words while the palette is locked
    std::int32_t width;     // while a mip level is locked, that level's size
    std::int32_t height;
    std::int32_t depth;
    std::int32_t stride;  // valid while locked
    std::int16_t xOffset; // inside the top-most raster
    std::int16_t yOffset;
    std::uint8_t type;
    std::uint8_t flags;
    std::uint8_t privateFlags;
    std::uint8_t format; // the format word's high byte
    // The raster's own size while a level is locked.
    std::int32_t savedWidth;
    std::int32_t savedHeight;
    std::int32_t savedStride;
};

struct EngineRect {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

struct EnginePoint {
    std::int32_t x;
    std::int32_t y;
};

inline std::int32_t RasterFormatWord(const Raster* raster) {
    return std::int32_t{raster->format} << 8;
}

// Null when the device refuses. A width or height of 0 gives a raster without a surface.
Raster* RasterCreate(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t flags);
std::int32_t RasterDestroy(Raster* raster);
// Makes a raster created without a surface show `rect` of `parent`, cut to the parent's area. Null for a
// raster with a surface of its own, or a rectangle wholly outside the parent.
Raster* RasterSubRaster(Raster* subRaster, Raster* parent, const EngineRect* rect);
Raster* RasterGetOffset(Raster* raster, std::int16_t* x, std::int16_t* y);
std::uint8_t* RasterLock(Raster* raster, std::int32_t level, std::int32_t mode);
Raster* RasterUnlock(Raster* raster);
std::uint32_t* RasterLockPalette(Raster* raster, std::int32_t mode);
Raster* RasterUnlockPalette(Raster* raster);
// 1 without mip levels; -1 when the device cannot count them.
std::int32_t RasterGetNumLevels(Raster* raster);

std::uint32_t PixelFromColor(const Rgba* color, std::int32_t format);
Rgba* ColorFromPixel(Rgba* color, std::uint32_t pixel, std::int32_t format);
// The raster the device would make for the image; `format` receives the format byte x 256 plus the type.
Image* ImageFindRasterFormat(Image* image, std::int32_t flags, std::int32_t* width, std::int32_t* height,
                             std::int32_t* depth, std::int32_t* format);

// The render-target stack, 9 rasters deep above its empty bottom.
Raster* RasterPushContext(Raster* raster);
Raster* RasterPopContext();
Raster* RasterGetCurrentContext();
std::int32_t RasterClear(std::uint32_t pixel);
std::int32_t RasterClearRect(const EngineRect* rect, std::uint32_t pixel);
Raster* RasterRender(Raster* raster, std::int32_t x, std::int32_t y);
Raster* RasterRenderFast(Raster* raster, std::int32_t x, std::int32_t y);
Raster* RasterRenderScaled(Raster* raster, const EngineRect* rect);
// RasterShowRaster's flag.
constexpr std::int32_t RasterShowWaitVerticalBlank = 0x1;

// Starts the resource arena's next frame, then presents; RasterShowWaitVerticalBlank in `flags` waits for the
// vertical blank.
Raster* RasterShowRaster(Raster* raster, void* window, std::int32_t flags);

Image* ImageSetFromRaster(Image* image, Raster* raster);
Raster* RasterSetFromImage(Raster* raster, Image* image);
Raster* RasterCreateFromImageFile(const char* name, const char* maskName);
Raster* RasterCreateFromImageFileNoMask(const char* name);
// The pixel at (x, y) as a colour.
Rgba* RasterReadPixel(Rgba* color, Raster* raster, std::int32_t x, std::int32_t y);

std::int32_t RasterRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                  PluginDestructor destructor, PluginCopy copy);
std::int32_t RasterGetPluginOffset(std::uint32_t pluginId);
std::int32_t RasterValidatePlugins();

bool RasterModuleAttach();

} // namespace engine
