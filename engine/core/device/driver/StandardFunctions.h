#pragma once

#include "engine/core/raster/Raster.h"

#include <cstdint>

namespace engine {

// The driver's standard functions, installed in the engine's table at open. Each answers 1 or 0.
std::int32_t StdCameraBeginUpdate(void* ignored, void* camera, std::int32_t ignoredToo);
std::int32_t StdCameraEndUpdate(void* ignored, void* camera, std::int32_t ignoredToo);
// `color` is an Rgba; flags bit 0 clears the frame buffer, bit 1 the z-buffer.
std::int32_t StdCameraClear(void* camera, void* color, std::int32_t flags);
// `window` is the program's platform::window::GlWindow (null: the one the driver was opened on); flags bit 0 waits
// for the vertical blank.
std::int32_t StdShowRaster(void* raster, void* window, std::int32_t flags);
std::int32_t StdPackColor(void* pixel, void* color, std::int32_t format);
std::int32_t StdUnpackColor(void* color, void* pixel, std::int32_t format);
std::int32_t StdRasterCreate(void* ignored, void* raster, std::int32_t flags);
std::int32_t StdRasterDestroy(void* ignored, void* raster, std::int32_t ignoredToo);
std::int32_t StdImageFromRaster(void* image, void* raster, std::int32_t ignored);
std::int32_t StdRasterFromImage(void* raster, void* image, std::int32_t ignored);
std::int32_t StdChooseRasterFormat(void* proposal, void* image, std::int32_t flags);
std::int32_t StdSetRasterTarget(void* ignored, void* raster, std::int32_t ignoredToo);
std::int32_t StdRasterSubRaster(void* subRaster, void* parent, std::int32_t ignored);
std::int32_t StdFillRect(void* ignored, void* rect, std::int32_t value);
std::int32_t StdFillRaster(void* ignored, void* ignoredToo, std::int32_t value);
std::int32_t StdRasterLock(void* pixels, void* raster, std::int32_t modeAndLevel);
std::int32_t StdRasterUnlock(void* ignored, void* raster, std::int32_t ignoredToo);
std::int32_t StdDrawRaster(void* raster, void* position, std::int32_t ignored);
std::int32_t StdDrawRasterScaled(void* raster, void* rect, std::int32_t ignored);
std::int32_t StdCopyRaster(void* raster, void* position, std::int32_t ignored);
std::int32_t StdRasterLockPalette(void* palette, void* raster, std::int32_t mode);
std::int32_t StdRasterUnlockPalette(void* ignored, void* raster, std::int32_t ignoredToo);
std::int32_t StdRasterCountMipLevels(void* count, void* raster, std::int32_t ignored);
// Stores the raster in the texture; always succeeds.
std::int32_t StdTextureSetRaster(void* texture, void* raster, std::int32_t ignored);
// A texture's native size, its native data written to a stream, and a texture read from native data.
std::int32_t StdNativeTextureGetSize(void* size, void* texture, std::int32_t ignored);
std::int32_t StdNativeTextureWrite(void* stream, void* texture, std::int32_t ignored);
std::int32_t StdNativeTextureRead(void* stream, void* texture, std::int32_t length);

// Sets the raster's depth and format byte for its type and creation flags, or records why it cannot.
std::int32_t ValidateRasterFormat(std::int32_t flags, Raster* raster);

} // namespace engine
