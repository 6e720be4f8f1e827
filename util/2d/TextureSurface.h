#pragma once

#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Surface.h"
#include "util/2d/TextureFiles.h"

#include <cstdint>

namespace QN_Util {

// Reads the three 16-bit texture formats of the lent device, once for each device lent; false while none is.
bool InitTextureManager();
// The device went back: the formats are read again from the next one.
void ResetTextureManager();

// The mip levels of a surface without any below it.
constexpr std::int32_t kSingleLevel = 1;

// What a texture surface is made as.
struct TextureSurfaceRequest {
    std::int32_t width;
    std::int32_t height;
    std::int32_t flags;     // the load flags that choose the format (and, for whole files, caps and stage)
    std::int32_t mipLevels; // kSingleLevel for none
    bool wholeFile;         // tiles ignore the caps and stage flags
};

// A managed texture surface (a plain surface with flag 0x400) in the format the flags choose; null with the
// manager's diagnostic line when it cannot be made.
platform::ddraw::Ref<platform::ddraw::Surface> CreateTextureSurface(const TextureSurfaceRequest& request);

// Fills the whole surface from `source` of the held image (and mask): x1 or y1 of -1 copy up to the surface's
// size. Surface pixels beyond the copied area or the held picture take the source value 0. False with the
// manager's line when the surface cannot be locked or is not 16 or 32 bits deep.
bool FillTextureSurface(platform::ddraw::Surface& surface, std::int32_t flags, const TextureRect& source);

} // namespace QN_Util
