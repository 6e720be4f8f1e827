#pragma once

#include <cstdint>

namespace QN_Util {

// Load flags of 2D textures. Every bit is part of the cache key; a texture keeps the flags it was finally made
// with.
enum TextureFlag : std::int32_t {
    TextureFlagReserved = 0x2,    // no meaning to the manager; bitmaps add it to their tiles
    TextureFlagMask = 0x4,        // alpha from a mask file's red channel; the multi-bit-alpha format
    TextureFlagColorKey = 0x8,    // black (after reduction) is transparent; the one-bit-alpha format
    TextureFlagMipmaps = 0x40,    // mip levels from "_MIP<n>" files (whole files only)
    TextureFlagStage1 = 0x80,     // whole files only
    TextureFlagStage2 = 0x100,    // whole files only, without 0x80
    TextureFlagPlain = 0x400,     // a plain surface, not a texture (whole files only)
    TextureFlagRedAlpha = 0x1000, // white with the picture's red as alpha; the multi-bit-alpha format
};

} // namespace QN_Util
