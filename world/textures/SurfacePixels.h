#pragma once

#include "world/textures/ChannelLayout.h"
#include "world/textures/TexturePicture.h"

#include <cstdint>

namespace platform::ddraw {
class Surface;
}

// Load flags of the world's textures that decide how pictures become texels.
struct TextureLoadFlag {
    static constexpr std::int32_t AlphaFormat = 0x04;
    static constexpr std::int32_t OneBitAlpha = 0x08;
    static constexpr std::int32_t NoSharing = 0x10;
    static constexpr std::int32_t SystemCopy = 0x20;
    static constexpr std::int32_t MipChain = 0x40;
    static constexpr std::int32_t Stage1 = 0x80;
    static constexpr std::int32_t Stage2 = 0x100;
    static constexpr std::int32_t PlainSurface = 0x400;
    static constexpr std::int32_t RedAlpha = 0x1000;
};

// One pixel of a surface row of 2 or 4 bytes a pixel.
std::uint32_t ReadSurfacePixel(const std::uint8_t* row, std::int32_t x, std::int32_t bytesPerPixel);
void WriteSurfacePixel(std::uint8_t* row, std::int32_t x, std::int32_t bytesPerPixel, std::uint32_t value);

std::uint16_t ToRgb565(std::uint32_t red8, std::uint32_t green8, std::uint32_t blue8);
// The 8-bit channels of an RGB565 pixel: red and blue times 8, green times 4.
std::uint32_t FromRgb565(std::uint16_t pixel);

// One picture pixel 0x00RRGGBB as a texel of `layout` under the load flags.
std::uint32_t ComposeTexel(std::uint32_t pixel, std::int32_t flags, const ChannelLayout& layout, bool narrow);

// Writes `picture` into the whole surface, texels beyond the picture 0; false when the surface cannot be locked or
// is neither 16 nor 32 bits a pixel. `layout` receives the surface's channels.
bool WritePictureToSurface(platform::ddraw::Surface& surface, const TexturePicture& picture, std::int32_t flags,
                           ChannelLayout& layout);
