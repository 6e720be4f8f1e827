#pragma once

#include "engine/core/image/Image.h"
#include "engine/core/raster/Raster.h"
#include "engine/core/texture/Texture.h"

#include <cstdint>

namespace engine {

// The creation flags the loader asks of the device.
constexpr std::int32_t kTextureFlagsPlain = RasterTypeTexture;
constexpr std::int32_t kTextureFlagsMipmapped = RasterTypeTexture | RasterFormatMipmap;
constexpr std::int32_t kTextureFlagsAutoMipmapped = RasterTypeTexture | RasterFormatMipmap | RasterFormatAutoMipmap;

// Names are worked on in buffers of this size.
constexpr std::int32_t kTextureLoadNameSize = 256;

// The default read callback: the image file of the name (any registered extension along the image search path)
// with its mask, as the mipmapping switches say.
EngineTexture* TextureDefaultRead(const char* name, const char* maskName);
EngineTexture* TextureReadPlain(const char* name, const char* maskName);
// Level n of a texture comes from the name with the level's suffix (TextureDefaultMipName), unless the device
// builds the levels itself.
EngineTexture* TextureReadMipmapped(const char* name, const char* maskName);

// One level's picture at `width` x `height`, resampled (and palettised back when it was read at 4 or 8 bits) when
// the file has another size; with a width or height of 0 the device chooses the size, depth and format for the
// creation flags. Null when the file cannot be read or the device refuses.
Image* TextureReadImageForRaster(const char* name, const char* maskName, std::int32_t flags, std::int32_t* width,
                                 std::int32_t* height, std::int32_t* depth, std::int32_t* format);

// Appends "m" and the level's hexadecimal digit (levels 1 to 15) to the name, and to a mask name that is not
// empty, in buffers of kTextureLoadNameSize. 1.
std::int32_t TextureDefaultMipName(char* name, char* maskName, std::uint8_t level, std::int32_t flags);
// '1' to 'f' for levels 1 to 15, else 0.
char MipLevelSuffixDigit(std::int32_t level);

// Builds every smaller level by halving resampling from level 0's picture: `image`, or the raster's own level 0
// when null. The raster, or null when a level cannot be made.
Raster* TextureDefaultGenerateMipLevels(Raster* raster, Image* image);

} // namespace engine
